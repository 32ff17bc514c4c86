#include "app/bridge/notebook_read_index.h"

#include <utility>

namespace wf {
namespace {

// Whether two entries make the same virtual file: every field it is built
// from (the bundle identifier is not shown).
bool sameFile(const NotebookEntry& a, const NotebookEntry& b) {
  auto sourceShown = [](const NotebookEntry& e) {
    return e.source ? std::optional(std::pair(e.source->appName, e.source->url)) : std::nullopt;
  };
  return a.id == b.id && a.timestamp == b.timestamp && a.isHighlighted == b.isHighlighted &&
         a.userComment == b.userComment && a.text == b.text && sourceShown(a) == sourceShown(b);
}

}  // namespace

NotebookReadIndex::NotebookReadIndex(NotebookStore& store)
    : following_(store.observeEntries([this](const NotebookDays& days) { update(days); })) {}

std::shared_ptr<const NotebookReadIndex::Indexed> NotebookReadIndex::make(const NotebookEntry& entry) {
  std::vector<MCPItem> item = NotebookSpace::items({entry});
  return std::make_shared<const Indexed>(Indexed{
      .entry = entry,
      .file = std::make_shared<const File>(
          File{.name = std::move(item[0].name), .title = std::move(item[0].title), .content = notebookMarkdown(entry)}),
  });
}

void NotebookReadIndex::update(const NotebookDays& days) {
  // What there is now, by id (one id may be held twice), to take from.
  std::unordered_map<Uuid, std::vector<std::shared_ptr<const Indexed>>> previous;
  for (auto& indexed : ordered_) previous[indexed->entry.id].push_back(std::move(indexed));

  std::vector<std::shared_ptr<const Indexed>> ordered;
  std::map<std::string, std::shared_ptr<const Indexed>, std::less<>> byName;
  for (const auto& [day, entries] : days) {
    for (const NotebookEntry& entry : entries) {
      std::shared_ptr<const Indexed> indexed;
      if (auto found = previous.find(entry.id); found != previous.end()) {
        auto& candidates = found->second;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
          if (sameFile((*it)->entry, entry)) {
            indexed = std::move(*it);
            candidates.erase(it);
            break;
          }
        }
      }
      if (!indexed) indexed = make(entry);
      byName.try_emplace(indexed->file->name, indexed);
      ordered.push_back(std::move(indexed));
    }
  }
  ordered_ = std::move(ordered);
  byName_ = std::move(byName);
}

std::shared_ptr<const NotebookReadIndex::File> NotebookReadIndex::find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second->file;
}

std::vector<MCPItem> NotebookReadIndex::items() const {
  std::vector<MCPItem> items;
  items.reserve(ordered_.size());
  for (const auto& indexed : ordered_) items.push_back(MCPItem{.name = indexed->file->name, .title = indexed->file->title});
  return items;
}

MCPSpaceSource NotebookReadIndex::source(Hop hop, NotebookSpace::AppendIfNew appendIfNew) const {
  return MCPSpaceSource{
      .items = [this, hop]() -> MCPSourceResult<std::vector<MCPItem>> {
        std::vector<MCPItem> listed;
        hop([&] { listed = items(); });
        return listed;
      },
      .read = [this, hop](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        std::shared_ptr<const File> file;
        hop([&] { file = find(name); });
        if (!file) return std::nullopt;
        return MCPFileRead::content(file->content);
      },
      .create = [appendIfNew = std::move(appendIfNew)](const std::string& name, const std::string& content,
                                                       const std::string& connectionName)
          -> MCPSourceResult<std::optional<MCPNewItem>> {
        return NotebookSpace::create(name, content, connectionName, appendIfNew);
      },
  };
}

}  // namespace wf
