#include "widget/load_notebook_entries.h"

#include <algorithm>

#include "app/notebook/notebook_file.h"

namespace wf {

std::vector<WidgetNotebookEntry> loadNotebookEntries(std::optional<std::string_view> data, std::size_t count) {
  if (!data) return {};
  auto days = NotebookFile::decode(*data);
  if (!days) return {};

  // Ordered by reference, so only the entries kept are copied.
  std::vector<const NotebookEntry*> all;
  for (const auto& [day, entries] : *days)
    for (const NotebookEntry& entry : entries) all.push_back(&entry);
  std::ranges::stable_sort(all, [](const NotebookEntry* a, const NotebookEntry* b) {
    return a->timestamp > b->timestamp;
  });
  if (all.size() > count) all.resize(count);

  std::vector<WidgetNotebookEntry> kept;
  kept.reserve(all.size());
  for (const NotebookEntry* entry : all) kept.push_back(WidgetNotebookEntry::from(*entry));
  // After the cut: highlighting reorders the newest entries only and never
  // brings an older one in.
  std::ranges::stable_partition(kept, &WidgetNotebookEntry::isHighlighted);
  return kept;
}

}  // namespace wf
