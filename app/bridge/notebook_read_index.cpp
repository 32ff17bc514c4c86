/*
 * Looks names up in the store's own entries, but lists from a copy of the items grouped by day.
 * The first items() fills that copy and subscribes to the store, and from then on follow() applies
 * each reported change to it. source() does its listing and reading inside the hop and hands out
 * results that own their text.
 */
#include "app/bridge/notebook_read_index.h"

#include <utility>

namespace wf {

NotebookReadIndex::NotebookReadIndex(NotebookStore& store) : store_(store) {}

std::optional<NotebookReadIndex::File> NotebookReadIndex::find(std::string_view name) const {
  const NotebookEntry* entry = findNotebookEntry(store_.entries(), name);
  if (!entry) return std::nullopt;
  std::vector<MCPItem> item = NotebookSpace::items({*entry});
  return File{.name = std::move(item[0].name), .title = std::move(item[0].title), .content = notebookMarkdown(*entry)};
}

bool NotebookReadIndex::contains(std::string_view name) const {
  return findNotebookEntry(store_.entries(), name) != nullptr;
}

std::vector<MCPItem> NotebookReadIndex::items() {
  if (!listing_) {
    // Made once; from now on each change of the store remakes one item.
    Listing listing;
    for (const auto& [day, entries] : store_.entries()) {
      std::vector<MCPItem>& items = listing[day];
      items.reserve(entries.size());
      for (const NotebookEntry& entry : entries) items.push_back(notebookItem(entry));
    }
    listing_ = std::move(listing);
    // Subscribed only after listing_ is set, because follow() dereferences it without a check.
    following_ = store_.observeChanges([this](const NotebookChange& change) { follow(change); });
  }
  std::size_t count = 0;
  for (const auto& [day, items] : *listing_) count += items.size();
  std::vector<MCPItem> all;
  all.reserve(count);
  for (const auto& [day, items] : *listing_) all.insert(all.end(), items.begin(), items.end());
  return all;
}

void NotebookReadIndex::follow(const NotebookChange& change) {
  // The entry is looked up only if followChange calls for it. The store must then already hold it
  // at the change's day and position, since at() throws for a missing one.
  followChange(*listing_, change,
               [&] { return notebookItem(store_.entries().at(change.day).at(change.position)); });
}

MCPSpaceSource NotebookReadIndex::source(Hop hop, NotebookSpace::AppendIfNew appendIfNew) {
  return MCPSpaceSource{
      .items = [this, hop]() -> MCPSourceResult<std::vector<MCPItem>> {
        std::vector<MCPItem> listed;
        // `listed` is captured by reference, which relies on the hop waiting for the work. Its
        // result needs no check: work that never ran leaves the list empty.
        hop([&] { listed = items(); });
        return listed;
      },
      .read = [this, hop](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        std::optional<File> file;
        hop([&] { file = find(name); });
        if (!file) return std::nullopt;
        return MCPFileRead::content(std::move(file->content));
      },
      .create = [appendIfNew = std::move(appendIfNew)](const std::string& name, const std::string& content,
                                                       const std::string& connectionName)
          -> MCPSourceResult<std::optional<MCPNewItem>> {
        // Runs outside the hop, as it works from its arguments; `appendIfNew` is called only by
        // the new item's add().
        return NotebookSpace::create(name, content, connectionName, appendIfNew);
      },
  };
}

}  // namespace wf
