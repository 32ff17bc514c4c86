#pragma once
// The prompts space: the "SKILL.md" files of the user's prompt folders, each
// listed under the name of the folder that holds it. Unlike the other spaces
// these are real files, reached with the prompt folders' own descriptor-based
// reading (nothing followed, links and special files refused), and scanned
// through caches of the scanner's own, so an unchanged file is not read
// again. Plain top-level Markdown prompts are not part of this space.
//
// Scanning and reading run on the calling (socket) thread, one request at a
// time, so the caches need no lock; the folder list comes from a callback
// that resolves the folders on the main thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/picker/prompt_folder.h"
#include "platform/file_coordination.h"

namespace wf {

class SkillScanner final {
 public:
  // The reachable prompt folders, in the user's order.
  using Folders = std::function<std::vector<std::string>()>;

  // One listed prompt.
  struct Skill {
    // The holding folder's name + ".md" (the prompt folder's own name for a
    // "SKILL.md" at its top).
    std::string name;
    // The front matter's name, else the folder name; none when the file was
    // skipped (too large, not UTF-8) or is one read() refuses as unsafe (a
    // hard link).
    std::optional<std::string> title;
    // The prompt folder.
    std::string folder;
    // Relative to it: "summarise/SKILL.md".
    std::string path;
    friend bool operator==(const Skill&, const Skill&) = default;
  };

  explicit SkillScanner(Folders folders, FileCoordination& coordination = FileCoordination::passThrough());

  // Every folder rescanned through its cache; a folder that cannot be opened
  // or scanned is left out (and keeps its old cache). Of skills with the
  // same name, the first (earlier folder, then ascending path) is kept.
  std::vector<Skill> scan();
  std::vector<MCPItem> items();
  // The skill listed under `name`, read through the guarded reader: bytes,
  // `unsafe` for a hard link or something other than a regular file,
  // `unreadable` for every other refusal; none when no skill has that name;
  // an error when the skill's folder cannot be opened.
  MCPSourceResult<std::optional<MCPFileRead>> read(std::string_view name);

  // The prompts space's source over this scanner, which must outlive it.
  MCPSpaceSource source();

 private:
  Folders folders_;
  FileCoordination* coordination_;
  // By folder path; never pruned (a folder that comes back reuses its cache).
  std::map<std::string, PromptFolder::Cache> caches_;
};

}  // namespace wf
