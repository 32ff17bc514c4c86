#pragma once
// The notebook as assistants read it, kept current by the notebook's
// changes: every entry's virtual file (its name, title and content, as
// notebook_space_source.h builds them) made once, when the entry appears or
// changes, and found by name. Listing and reading then copy one small
// record instead of the whole notebook, and format no date.
//
// Main thread only, like the notebook store it follows. The tool service
// reaches it through the application's hop to the main thread (source()).
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/bridge/notebook_space_source.h"
#include "app/notebook/notebook_file.h"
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

  // Empty; fill it with update().
  NotebookReadIndex() = default;
  // Follows `store` from now on: its current notebook at once, then every
  // change it publishes. The store must outlive the index.
  explicit NotebookReadIndex(NotebookStore& store);
  NotebookReadIndex(const NotebookReadIndex&) = delete;
  NotebookReadIndex& operator=(const NotebookReadIndex&) = delete;

  // Brings the index to `days`: the files of entries that did not change
  // are kept, those of new or changed entries made.
  void update(const NotebookDays& days);

  // The file of the first entry (days in key order, then entry order) listed
  // under `name`; null when there is none.
  std::shared_ptr<const File> find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // One item per entry, in the same order.
  std::vector<MCPItem> items() const;
  std::size_t size() const { return ordered_.size(); }

  // The notebook space's source over this index, each operation through
  // `hop`; an abandoned hop lists nothing and finds nothing. Adding goes
  // through `appendIfNew` (the application's add-if-new, which can ask
  // contains() for the name). The index must outlive the source.
  MCPSpaceSource source(Hop hop, NotebookSpace::AppendIfNew appendIfNew) const;

 private:
  struct Indexed {
    NotebookEntry entry;
    std::shared_ptr<const File> file;
  };

  static std::shared_ptr<const Indexed> make(const NotebookEntry& entry);

  // In the notebook's order.
  std::vector<std::shared_ptr<const Indexed>> ordered_;
  // The first entry of each name.
  std::map<std::string, std::shared_ptr<const Indexed>, std::less<>> byName_;
  Subscription following_;
};

}  // namespace wf
