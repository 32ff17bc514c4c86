#pragma once
// The notebook as assistants list and read it, over the notebook store. A
// listing needs each entry's virtual file name and title (as
// notebook_space_source.h makes them, with a date formatted for each):
// these are made for the whole notebook on the first listing and kept
// current by the store's changes, one entry per change. A note's content is
// rendered from the entry when it is read and kept nowhere, and a name is
// looked up in the entries as they are: every answer reflects the notebook
// at the moment of the call.
//
// Main thread only, like the notebook store it follows. The tool service
// reaches it through the application's hop to the main thread (source()).
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/bridge/notebook_space_source.h"
#include "app/notebook/notebook_change.h"
#include "app/notebook/notebook_store.h"
#include "platform/base/published.h"

namespace wf {

class NotebookReadIndex {
 public:
  // One entry's virtual file.
  struct File {
    // NotebookEntry's mcpFileName.
    std::string name;
    // From the comment when it is not blank, else from the text.
    std::optional<std::string> title;
    // notebookMarkdown: the front matter, then the text as stored.
    std::string content;
  };

  // Runs `work` on the main thread and waits for it; false when the hop was
  // abandoned (the application is stopping), `work` then never runs. The
  // application passes MainQueue::sync.
  using Hop = std::function<bool(const std::function<void()>& work)>;

  // Reads `store`, which must outlive the index. Nothing is made yet.
  explicit NotebookReadIndex(NotebookStore& store);
  NotebookReadIndex(const NotebookReadIndex&) = delete;
  NotebookReadIndex& operator=(const NotebookReadIndex&) = delete;

  // The file of the first entry (days in key order, then entry order) listed
  // under `name`, rendered now; none when there is none.
  std::optional<File> find(std::string_view name) const;
  bool contains(std::string_view name) const;
  // One item per entry, in the notebook's order.
  std::vector<MCPItem> items();
  // Whether the listing has been made (it is on the first items()).
  bool hasListing() const { return listing_.has_value(); }

  // The notebook space's source over this index, each operation through
  // `hop`; an abandoned hop lists nothing and finds nothing. Adding goes
  // through `appendIfNew` (the application's add-if-new, which can ask
  // contains() for the name). The index must outlive the source.
  MCPSpaceSource source(Hop hop, NotebookSpace::AppendIfNew appendIfNew);

 private:
  using Listing = std::map<std::string, std::vector<MCPItem>, std::less<>>;

  void follow(const NotebookChange& change);

  NotebookStore& store_;
  // By day, parallel to the store's days, once made.
  std::optional<Listing> listing_;
  Subscription following_;
};

}  // namespace wf
