#include "app/picker/prompt_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/file_path.h"
#include "platform/base/folder_listing.h"
#include "platform/base/json.h"
#include "platform/base/text.h"

namespace wf {
namespace {

constexpr const char* skillFile = "SKILL.md";
constexpr const char* skillPlaceholder = ".SKILL.md.icloud";
constexpr std::string_view placeholderSuffix = ".icloud";
constexpr std::size_t placeholderSuffixCharacters = 7;

int openAt(int dirfd, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(dirfd, name, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int openFolderBelow(int dirfd, const std::string& name) {
  return openAt(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool statNoFollow(int dirfd, const char* name, struct stat& info) {
  return ::fstatat(dirfd, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// A failed call on one entry: a placeholder that may not be downloaded, or
// the C library's text.
SkippedPrompt::Reason reasonForErrno(int code) {
  if (code == EDEADLK) return SkippedPrompt::Reason::notDownloaded();
  return SkippedPrompt::Reason::unreadable(std::strerror(code));
}

bool hasMarkdownSuffix(std::string_view name) { return lowercased(name).ends_with(".md"); }

// ---- Bounded reads ------------------------------------------------------------

struct BoundedRead {
  // The bytes, or why there are none (tooLarge included).
  std::variant<std::string, SkippedPrompt::Reason> result;
  // The stat record of the file that was opened, when it was a regular file.
  std::optional<struct stat> opened;
};

// Reads `name` below `dirfd` inside a coordinated read of `coordinatedPath`.
BoundedRead readBoundedFile(FileCoordination& coordination, const std::string& coordinatedPath, int dirfd,
                            const std::string& name, std::size_t limit) {
  BoundedRead read{SkippedPrompt::Reason::unreadable(std::strerror(EIO)), std::nullopt};
  auto refusal = coordination.coordinateReading(coordinatedPath, [&] {
    struct stat info {};
    auto bytes = readRegularFileAt(dirfd, name, limit, &info);
    if (S_ISREG(info.st_mode)) {
      read.opened = info;
      if (coordination.isDataless(info)) {
        read.result = SkippedPrompt::Reason::notDownloaded();
        return;
      }
    }
    if (bytes) {
      // Kept in caches between scans: hold no more than the file's size.
      bytes->shrink_to_fit();
      read.result = std::move(*bytes);
      return;
    }
    switch (bytes.error().kind) {
      case ReadFailure::Kind::system: read.result = reasonForErrno(bytes.error().code); break;
      case ReadFailure::Kind::tooLarge: read.result = SkippedPrompt::Reason::tooLarge(); break;
      // Not a regular file any more: the preset answer stands.
      case ReadFailure::Kind::notRegular: break;
    }
  });
  if (refusal) read.result = SkippedPrompt::Reason::unreadable(*refusal);
  return read;
}

// ---- Plugin labels --------------------------------------------------------------

// None: the level is not a plugin. A label: it is, and this is its name (the
// fallback when plugin.json gives no usable one).
std::optional<std::string> readPluginName(FileCoordination& coordination, const std::string& folderPath, int levelFd,
                                          const std::string& prefix, const std::string& fallback) {
  struct stat info {};
  if (!statNoFollow(levelFd, ".claude-plugin", info) || !S_ISDIR(info.st_mode)) return std::nullopt;
  if (coordination.isDataless(info)) return fallback;
  UniqueFd pluginFolder(openFolderBelow(levelFd, ".claude-plugin"));
  if (!pluginFolder) return fallback;
  if (!statNoFollow(pluginFolder.get(), "plugin.json", info)) return std::nullopt;
  if (!S_ISREG(info.st_mode) || coordination.isDataless(info) ||
      info.st_size > static_cast<off_t>(PromptFolder::pluginFileLimit)) {
    return fallback;
  }
  auto read = readBoundedFile(coordination, joinPath(folderPath, prefix + ".claude-plugin/plugin.json"),
                              pluginFolder.get(), "plugin.json", PromptFolder::pluginFileLimit);
  auto* bytes = std::get_if<std::string>(&read.result);
  if (!bytes || !isValidUtf8(*bytes)) return fallback;
  auto json = parseJson(*bytes);
  if (!json || !json->is_object()) return fallback;
  auto name = json->find("name");
  if (name == json->end() || !name->is_string()) return fallback;
  auto trimmed = trimWhiteSpaceAndNewlines(name->get_ref<const std::string&>());
  if (trimmed.empty()) return fallback;
  return std::string(trimmed);
}

// ---- Listing -------------------------------------------------------------------

// Listing needs the folder's data: a placeholder is refused here.
std::expected<std::vector<FolderEntry>, PromptFolderError> listDirectory(FileCoordination& coordination, int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(PromptFolderError::system(errno));
  if (int refusal = coordination.dataAccessError(info); refusal != 0) {
    return std::unexpected(PromptFolderError::system(refusal));
  }
  auto entries = listFolderSorted(fd);
  if (!entries) return std::unexpected(PromptFolderError::system(entries.error().code));
  return std::move(*entries);
}

// ---- The scan -------------------------------------------------------------------

class Scanner {
 public:
  Scanner(FileCoordination& coordination, const std::string& folderPath, const PromptFolder::Cache& oldCache)
      : coordination_(coordination), folderPath_(folderPath), oldCache_(oldCache) {}

  // One folder level and, recursively, the levels below it.
  std::expected<void, PromptFolderError> scanLevel(int fd, const std::string& prefix, int depth,
                                                   const std::string& name, const std::string& label,
                                                   bool topLevelFilesAllowed);

  PromptFolder::Cache newCache;
  std::vector<Prompt> prompts;
  std::vector<SkippedPrompt> skipped;

 private:
  void skip(std::string path, SkippedPrompt::Reason reason) { skipped.push_back({std::move(path), std::move(reason)}); }
  void readPromptFile(int levelFd, const std::string& rawName, const std::string& path, const struct stat& info,
                      const std::string& fallbackName, const std::string& label);
  void use(const std::string& path, const PromptFolder::Content& content, const std::string& fallbackName,
           const std::string& label);
  void notePlaceholderOfTopLevelFile(std::string_view hiddenName);

  FileCoordination& coordination_;
  const std::string& folderPath_;
  const PromptFolder::Cache& oldCache_;
};

std::expected<void, PromptFolderError> Scanner::scanLevel(int fd, const std::string& prefix, int depth,
                                                          const std::string& name, const std::string& label,
                                                          bool topLevelFilesAllowed) {
  struct stat info {};
  if (statNoFollow(fd, skillFile, info) && !S_ISDIR(info.st_mode)) {
    // The level is one prompt; nothing else in it is looked at.
    std::string path = prefix + skillFile;
    if (S_ISLNK(info.st_mode)) {
      skip(std::move(path), SkippedPrompt::Reason::symbolicLink());
    } else if (S_ISREG(info.st_mode)) {
      readPromptFile(fd, skillFile, path, info, name, label);
    }
    return {};
  }
  if (statNoFollow(fd, skillPlaceholder, info)) {
    skip(prefix + skillFile, SkippedPrompt::Reason::notDownloaded());
    return {};
  }

  auto entries = listDirectory(coordination_, fd);
  if (!entries) return propagate(entries);
  for (const auto& entry : *entries) {
    if (entry.raw.starts_with('.')) {
      if (depth == 0 && topLevelFilesAllowed) notePlaceholderOfTopLevelFile(entry.name);
      continue;
    }
    if (entry.raw == "node_modules") continue;

    const std::string path = prefix + entry.name;
    if (!statNoFollow(fd, entry.raw.c_str(), info)) {
      skip(path, reasonForErrno(errno));
    } else if (S_ISLNK(info.st_mode)) {
      skip(path, SkippedPrompt::Reason::symbolicLink());
    } else if (S_ISDIR(info.st_mode)) {
      if (depth + 1 > PromptFolder::deepestLevel) continue;
      if (coordination_.isDataless(info)) {
        skip(path, SkippedPrompt::Reason::notDownloaded());
        continue;
      }
      UniqueFd subfolder(openFolderBelow(fd, entry.raw));
      if (!subfolder) {
        skip(path, reasonForErrno(errno));
        continue;
      }
      const std::string subPrefix = path + "/";
      const std::string subLabel =
          readPluginName(coordination_, folderPath_, subfolder.get(), subPrefix, entry.name).value_or(label);
      auto scanned = scanLevel(subfolder.get(), subPrefix, depth + 1, entry.name, subLabel, false);
      if (!scanned) {
        if (scanned.error().kind() != PromptFolderError::Kind::system) return scanned;
        skip(path, reasonForErrno(scanned.error().code()));
      }
    } else if (depth == 0 && topLevelFilesAllowed && S_ISREG(info.st_mode) && hasMarkdownSuffix(entry.name)) {
      readPromptFile(fd, entry.raw, path, info, entry.name.substr(0, entry.name.size() - 3), label);
    }
  }
  return {};
}

// ".notes.md.icloud" stands for notes.md, still in the cloud.
void Scanner::notePlaceholderOfTopLevelFile(std::string_view hiddenName) {
  if (!hiddenName.ends_with(placeholderSuffix)) return;
  const auto characters = graphemes(hiddenName);
  if (characters.size() <= 8) return;
  // The suffix must be seven characters of its own, not the tail of one.
  const auto suffixStart = characters[characters.size() - placeholderSuffixCharacters].data();
  if (suffixStart != hiddenName.data() + hiddenName.size() - placeholderSuffix.size()) return;
  const std::size_t begin = characters[0].size();
  const std::string fileName(hiddenName.substr(begin, hiddenName.size() - placeholderSuffix.size() - begin));
  if (hasMarkdownSuffix(fileName)) skip(fileName, SkippedPrompt::Reason::notDownloaded());
}

void Scanner::readPromptFile(int levelFd, const std::string& rawName, const std::string& path,
                             const struct stat& info, const std::string& fallbackName, const std::string& label) {
  auto stamp = PromptFolder::Stamp::of(info);
  const bool dataless = coordination_.isDataless(info);
  if (auto cached = oldCache_.find(path); cached != oldCache_.end() && cached->second.stamp == stamp && !dataless) {
    auto& entry = newCache.insert_or_assign(path, cached->second).first->second;
    use(path, entry.content, fallbackName, label);
    return;
  }
  if (dataless) {
    skip(path, SkippedPrompt::Reason::notDownloaded());
    return;
  }
  if (info.st_size > static_cast<off_t>(PromptFolder::promptFileLimit)) {
    auto content = PromptFolder::Content::skipped(SkippedPrompt::Reason::tooLarge());
    newCache.insert_or_assign(path, PromptFolder::CacheEntry{stamp, content});
    use(path, content, fallbackName, label);
    return;
  }

  auto read = readBoundedFile(coordination_, joinPath(folderPath_, path), levelFd, rawName,
                              PromptFolder::promptFileLimit);
  if (read.opened) stamp = PromptFolder::Stamp::of(*read.opened);
  std::optional<PromptFolder::Content> content;
  if (auto* bytes = std::get_if<std::string>(&read.result)) {
    content = isValidUtf8(*bytes) ? PromptFolder::Content::text(std::move(*bytes))
                                  : PromptFolder::Content::skipped(SkippedPrompt::Reason::invalidUTF8());
  } else if (auto& reason = std::get<SkippedPrompt::Reason>(read.result);
             reason.kind() == SkippedPrompt::Reason::Kind::tooLarge) {
    content = PromptFolder::Content::skipped(reason);
  } else {
    // Read failures and placeholders are looked at again next time.
    skip(path, reason);
    return;
  }
  newCache.insert_or_assign(path, PromptFolder::CacheEntry{stamp, *content});
  use(path, *content, fallbackName, label);
}

void Scanner::use(const std::string& path, const PromptFolder::Content& content, const std::string& fallbackName,
                  const std::string& label) {
  if (const auto* text = content.text()) {
    prompts.push_back(parsePromptFile(path, *text, fallbackName, label));
  } else {
    skip(path, *content.skipped());
  }
}

}  // namespace

// ---- PromptFolder ---------------------------------------------------------------

PromptFolder::Stamp PromptFolder::Stamp::of(const struct stat& info) {
  return Stamp{static_cast<std::uint64_t>(info.st_dev),        static_cast<std::uint64_t>(info.st_ino),
               static_cast<std::int64_t>(info.st_size),         static_cast<std::int64_t>(info.st_mtim.tv_sec),
               static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_nlink)};
}

bool operator==(const PromptFolder::Content& lhs, const PromptFolder::Content& rhs) {
  if (lhs.value_.index() != rhs.value_.index()) return false;
  if (const auto* text = lhs.text()) return canonicallyEqual(*text, *rhs.text());
  return *lhs.skipped() == *rhs.skipped();
}

std::expected<PromptFolder, PromptFolderError> PromptFolder::open(std::string path, FileCoordination& coordination,
                                                                  Locale sortLocale) {
  if (path.find('\0') != std::string::npos) return std::unexpected(PromptFolderError::system(EINVAL));
  UniqueFd fd(openAt(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return std::unexpected(PromptFolderError::system(errno));
  return PromptFolder(std::move(path), std::move(fd), coordination, std::move(sortLocale));
}

std::expected<PromptScan, PromptFolderError> PromptFolder::scan(Cache& cache) {
  DatalessDownloadsOff downloadsOff(*coordination_);
  Scanner scanner(*coordination_, path_, cache);

  // The folder's own name, as a label and fallback name.
  const std::string folderName = decodeUtf8Lossy(lastPathComponent(path_));
  const auto pluginName = readPluginName(*coordination_, path_, fd_.get(), "", folderName);
  const std::string label = pluginName.value_or(folderName);
  auto scanned = scanner.scanLevel(fd_.get(), "", 0, folderName, label, !pluginName);
  if (!scanned) {
    const auto& error = scanned.error();
    if (error.kind() == PromptFolderError::Kind::system && error.code() == EDEADLK) {
      return std::unexpected(PromptFolderError::notDownloaded());
    }
    return std::unexpected(error);
  }

  cache = std::move(scanner.newCache);
  PromptScan result{std::move(scanner.prompts), std::move(scanner.skipped)};
  std::sort(result.prompts.begin(), result.prompts.end(),
            [&](const Prompt& a, const Prompt& b) { return Prompt::sortsBefore(a, b, sortLocale_); });
  stableSortCanonically(result.skipped, &SkippedPrompt::path);
  return result;
}

PromptFolder::ReadOutcome PromptFolder::readFile(std::string_view relativePath) {
  DatalessDownloadsOff downloadsOff(*coordination_);
  if (relativePath.find('\0') != std::string_view::npos) return ReadOutcome::unreadable();
  const auto pieces = splitOn(relativePath, "/");
  for (auto piece : pieces) {
    if (piece.empty() || piece == "." || piece == "..") return ReadOutcome::unreadable();
  }

  std::vector<UniqueFd> opened;
  int current = fd_.get();
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    UniqueFd next(openFolderBelow(current, std::string(pieces[i])));
    if (!next) return ReadOutcome::unreadable();
    current = next.get();
    opened.push_back(std::move(next));
  }

  const std::string name(pieces.back());
  struct stat info {};
  if (!statNoFollow(current, name.c_str(), info)) return ReadOutcome::unreadable();
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return ReadOutcome::unsafe();
  if (coordination_->isDataless(info)) return ReadOutcome::unreadable();
  if (info.st_size > static_cast<off_t>(promptFileLimit)) return ReadOutcome::tooLarge();

  auto read = readBoundedFile(*coordination_, joinPath(path_, relativePath), current, name, promptFileLimit);
  if (auto* bytes = std::get_if<std::string>(&read.result)) {
    // The file opened must still be singly linked: it may have been swapped
    // since it was looked at.
    if (!read.opened || read.opened->st_nlink != 1) return ReadOutcome::unsafe();
    return ReadOutcome::ofBytes(std::move(*bytes));
  }
  if (std::get<SkippedPrompt::Reason>(read.result).kind() == SkippedPrompt::Reason::Kind::tooLarge) {
    return ReadOutcome::tooLarge();
  }
  return ReadOutcome::unreadable();
}

}  // namespace wf
