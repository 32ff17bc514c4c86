/*
 * Finds the SKILL.md files in the prompt folders and serves them by name. Both items() and read()
 * begin with a fresh scan(), so a listed name and a read of it are resolved by the same order and
 * the same rule for duplicates. A scan updates the caches kept per folder and takes titles from
 * them; a read uses the scan only to find the file, then reopens its folder and gets the bytes
 * from there.
 */
#include "app/bridge/skill_scanner.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/picker/prompt.h"
#include "platform/base/file_path.h"
#include "platform/base/folder_bookmark.h"
#include "platform/base/text.h"

namespace wf {
namespace {

constexpr std::string_view skillFile = "SKILL.md";

// The slash is required so that only a whole file name matches: "a/SKILL.md" passes,
// "a/MYSKILL.md" does not.
bool isSkillPath(std::string_view path) {
  return path == skillFile || (path.size() > skillFile.size() && path.ends_with("/SKILL.md"));
}

// The folder that holds the skill file: the piece before "SKILL.md", or the
// prompt folder itself for a file at its top.
std::string skillFolderName(std::string_view relativePath, std::string_view promptFolder) {
  // Empty pieces are dropped so a doubled slash cannot give an empty name. "deep/er/down/SKILL.md"
  // has four pieces, and the one before the last is "down".
  std::vector<std::string_view> pieces;
  for (std::string_view piece : splitOn(relativePath, "/")) {
    if (!piece.empty()) pieces.push_back(piece);
  }
  if (pieces.size() >= 2) return std::string(pieces[pieces.size() - 2]);
  return lastPathComponent(promptFolder);
}

// Security-scoped access for as long as the object lives.
class ScopedAccess {
 public:
  explicit ScopedAccess(std::string path) : path_(std::move(path)), started_(FolderBookmark::startAccessing(path_)) {}
  ~ScopedAccess() {
    if (started_) FolderBookmark::stopAccessing(path_);
  }
  ScopedAccess(const ScopedAccess&) = delete;
  ScopedAccess& operator=(const ScopedAccess&) = delete;

 private:
  // Declared before started_, whose initialiser reads it.
  std::string path_;
  bool started_;
};

}  // namespace

SkillScanner::SkillScanner(Folders folders, FileCoordination& coordination)
    : folders_(std::move(folders)), coordination_(&coordination) {}

std::vector<SkillScanner::Skill> SkillScanner::scan() {
  std::vector<Skill> skills;
  std::set<std::string> names;
  for (const std::string& folderPath : folders_()) {
    // Made before the folder is opened, so it is destroyed after it.
    ScopedAccess access(folderPath);
    auto folder = PromptFolder::open(folderPath, *coordination_);
    if (!folder) continue;
    // A failed scan leaves the cache as it was.
    PromptFolder::Cache& cache = caches_[folderPath];
    if (!folder->scan(cache)) continue;

    std::vector<std::string> paths;
    for (const auto& [path, entry] : cache) {
      if (isSkillPath(path)) paths.push_back(path);
    }
    // The order decides which skill keeps a name: "a/x/SKILL.md" comes before "b/x/SKILL.md", so
    // the second "x.md" is dropped below.
    stableSortCanonically(paths);

    for (const std::string& path : paths) {
      std::string folderName = skillFolderName(path, folderPath);
      std::string name = folderName + ".md";
      if (!names.insert(name).second) continue;
      // A title is read only from a file that read() would give out: the
      // front matter of a hard link must not show through the listing.
      std::optional<std::string> title;
      const PromptFolder::CacheEntry& entry = cache.at(path);
      if (const std::string* text = entry.content.text(); text && entry.stamp.isSinglyLinked()) {
        title = parsePromptFile(path, *text, folderName, "").name;
      }
      skills.push_back(Skill{.name = std::move(name), .title = std::move(title), .folder = folderPath, .path = path});
    }
  }
  return skills;
}

std::vector<MCPItem> SkillScanner::items() {
  std::vector<MCPItem> items;
  for (Skill& skill : scan()) items.push_back(MCPItem{.name = std::move(skill.name), .title = std::move(skill.title)});
  return items;
}

MCPSourceResult<std::optional<MCPFileRead>> SkillScanner::read(std::string_view name) {
  std::vector<Skill> skills = scan();
  auto skill = std::find_if(skills.begin(), skills.end(), [&](const Skill& s) { return s.name == name; });
  if (skill == skills.end()) return std::nullopt;

  // The access taken during the scan ended with it, so it is taken again here. The folder may also
  // have gone since, which is then an error rather than none.
  ScopedAccess access(skill->folder);
  auto folder = PromptFolder::open(skill->folder, *coordination_);
  if (!folder) return std::unexpected(MCPSourceError{folder.error().description()});
  PromptFolder::ReadOutcome outcome = folder->readFile(skill->path);
  switch (outcome.kind) {
    case PromptFolder::ReadOutcome::Kind::bytes: return MCPFileRead::content(std::move(outcome.bytes));
    case PromptFolder::ReadOutcome::Kind::unsafe: return MCPFileRead::unsafe();
    case PromptFolder::ReadOutcome::Kind::unreadable:
    case PromptFolder::ReadOutcome::Kind::tooLarge: break;
  }
  return MCPFileRead::unreadable();
}

MCPSpaceSource SkillScanner::source() {
  // Both callbacks hold this scanner by pointer; the empty create leaves the space read-only.
  return MCPSpaceSource{
      .items = [this]() -> MCPSourceResult<std::vector<MCPItem>> { return items(); },
      .read = [this](const std::string& name) { return read(name); },
      .create = {},
  };
}

}  // namespace wf
