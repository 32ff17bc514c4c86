#include "app/meetings/meeting_note_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/meetings/note_front_matter.h"
#include "app/meetings/text_characters.h"
#include "platform/base/file_path.h"
#include "platform/base/folder_listing.h"
#include "platform/base/text.h"
#include "platform/base/uuid.h"

namespace wf {
namespace {

// Parallel reads of one folder's notes; more threads only wait on the disk.
constexpr unsigned maxReaderThreads = 8;

// The folder's own path: a trailing slash would make the kernel follow a
// final symbolic link even with O_NOFOLLOW.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The first bytes of a note, when it is a regular file with a single link.
std::optional<std::string> readNoteText(int folderFd, const std::string& name) {
  struct stat info {};
  auto bytes = readRegularFilePrefixAt(folderFd, name, MeetingNoteFolder::noteReadLimit, &info);
  if (!bytes || info.st_nlink != 1) return std::nullopt;
  return decodeUtf8Lossy(*bytes);
}

// Each name's text in its own slot, read by a few threads at once.
std::vector<std::optional<std::string>> readNoteTexts(int folderFd, const std::vector<std::string>& names) {
  std::vector<std::optional<std::string>> texts(names.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < names.size(); i = next++) texts[i] = readNoteText(folderFd, names[i]);
  };
  const unsigned threads =
      std::min<std::size_t>({names.size(), std::max(1u, std::thread::hardware_concurrency()), maxReaderThreads});
  {
    std::vector<std::jthread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer helpers; this thread reads the rest
      }
    }
    work();
  }  // every helper has finished writing its slots here
  return texts;
}

// The components of an absolute path with "." removed and ".." applied.
std::vector<std::string> standardizedComponents(std::string_view path) {
  std::string absolute(path);
  if (absolute.empty() || absolute.front() != '/') {
    std::error_code error;
    absolute = std::filesystem::absolute(std::filesystem::path(absolute), error).string();
  }
  std::vector<std::string> components;
  for (auto piece : splitOn(absolute, "/")) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.emplace_back(piece);
  }
  return components;
}

std::string pathOf(const std::vector<std::string>& components, std::size_t count) {
  if (count == 0) return "/";
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += "/" + components[i];
  return path;
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string MeetingNoteError::description() const {
  switch (kind_) {
    case Kind::namesTaken:
      return "\u201C" + baseName_ + ".md\u201D and \u201C" + baseName_ + " (2).md\u201D to \u201C" + baseName_ + " (" +
             std::to_string(MeetingNoteFolder::highestSuffix) + ").md\u201D already exist.";
    case Kind::system: return std::strerror(code_);
    case Kind::unsafeFolder:
      return "The meeting notes folder is a symbolic link or not a folder. Choose the folder itself in Settings > "
             "Meetings.";
  }
  return {};
}

std::expected<MeetingNoteFolder, MeetingNoteError> MeetingNoteFolder::open(std::string path) {
  const std::string opened = withoutTrailingSlashes(path);
  int fd = openAtRetrying(AT_FDCWD, opened.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOTDIR || errno == ELOOP) return std::unexpected(MeetingNoteError::unsafeFolder());
    return std::unexpected(MeetingNoteError::system(errno));
  }
  return MeetingNoteFolder(std::move(path), UniqueFd(fd));
}

std::expected<void, MeetingNoteError> MeetingNoteFolder::listFolder(int folderFd, const std::string& folderPath,
                                                                    int depth,
                                                                    std::vector<MeetingNoteRef>& refs) const {
  auto entries = listFolderSorted(folderFd);
  if (!entries) return std::unexpected(MeetingNoteError::system(entries.error().code));
  std::erase_if(*entries, [](const FolderEntry& entry) { return startsWithCharacters(entry.raw, "."); });

  using EntryType = FolderEntry::Type;
  std::vector<std::string> candidates;
  for (const auto& entry : *entries) {
    if (entry.type != EntryType::directory && endsWithCharacters(entry.raw, ".md")) candidates.push_back(entry.raw);
  }
  if (!candidates.empty()) {
    const auto texts = readNoteTexts(folderFd, candidates);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!texts[i]) continue;
      const auto frontMatter = noteFrontMatter(*texts[i]);
      const auto uid = frontMatter.find("meeting_uid");
      const auto date = frontMatter.find("date");
      if (uid == frontMatter.end() || uid->second.empty() || date == frontMatter.end() || date->second.empty()) {
        continue;
      }
      const auto start = frontMatter.find("start");
      refs.push_back({uid->second, date->second, start == frontMatter.end() ? std::string() : start->second,
                      noteHeading(*texts[i]), joinPath(folderPath, candidates[i])});
    }
  }

  if (depth <= 0) return {};
  for (const auto& entry : *entries) {
    if (entry.type != EntryType::directory && entry.type != EntryType::notReported) continue;
    int fd = openAtRetrying(folderFd, entry.raw.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a link, a file after all, no permission
    UniqueFd subfolder(fd);
    auto listed = listFolder(subfolder.get(), joinPath(folderPath, entry.raw), depth - 1, refs);
    if (!listed) return listed;
  }
  return {};
}

std::expected<std::vector<MeetingNoteRef>, MeetingNoteError> MeetingNoteFolder::listMeetingNotes(int depth) const {
  std::vector<MeetingNoteRef> refs;
  auto listed = listFolder(fd_.get(), path_, depth, refs);
  if (!listed) return propagate(listed);
  return refs;
}

std::expected<MeetingNoteFolder::Outcome, MeetingNoteError> MeetingNoteFolder::openOrCreateNote(
    std::string_view uid, std::string_view date, std::string_view start, std::string_view title,
    std::string_view baseName, std::string_view content, std::optional<std::string_view> formerBaseName) const {
  auto refs = listMeetingNotes(listingDepth);
  if (!refs) return propagate(refs);
  if (auto found = matchMeetingNote(*refs, uid, date, start, title, baseName, formerBaseName))
    return Outcome::opened(found->url);
  auto created = createNoteFile(baseName, content);
  if (!created) return propagate(created);
  return Outcome::created(std::move(*created));
}

std::expected<std::string, MeetingNoteError> MeetingNoteFolder::createNoteFile(std::string_view baseName,
                                                                               std::string_view content) const {
  // Names come from sanitizedNoteName; anything that could leave the
  // folder is refused rather than resolved.
  if (baseName.find('/') != std::string_view::npos || baseName.find('\0') != std::string_view::npos) {
    return std::unexpected(MeetingNoteError::system(EINVAL));
  }
  const int folder = fd_.get();
  const std::string temporary = ".wrenfold-" + Uuid::random().string() + ".tmp";
  int fd = openAtRetrying(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(MeetingNoteError::system(errno));
  UniqueFd file(fd);
  const auto removeTemporary = [&] { ::unlinkat(folder, temporary.c_str(), 0); };
  if (auto written = writeAllAndSync(file.get(), content); !written) {
    const int code = written.error().code;
    file.reset();
    removeTemporary();
    return std::unexpected(MeetingNoteError::system(code));
  }
  file.reset();

  for (int n = 1; n <= highestSuffix; ++n) {
    std::string target(baseName);
    target += n == 1 ? std::string(".md") : " (" + std::to_string(n) + ").md";
    if (::renameat2(folder, temporary.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0) {
      return joinPath(path_, target);
    }
    if (errno == EEXIST) continue;
    const int code = errno;
    removeTemporary();
    return std::unexpected(MeetingNoteError::system(code));
  }
  removeTemporary();
  return std::unexpected(MeetingNoteError::namesTaken(std::string(baseName)));
}

std::optional<std::string> MeetingNoteFolder::obsidianOpenURL(std::string_view notePath) {
  const auto components = standardizedComponents(notePath);
  if (components.size() < 2) return std::nullopt;  // the note's folder is the root
  for (std::size_t depth = components.size() - 1; depth >= 1; --depth) {
    const std::string folder = pathOf(components, depth);
    if (!isDirectory(folder + "/.obsidian")) continue;
    const std::string& vaultName = components[depth - 1];
    const std::string notePath = pathOf(components, components.size());
    const std::string inVault = notePath.substr(folder.size() + 1);
    if (!isValidUtf8(vaultName) || !isValidUtf8(inVault)) return std::nullopt;
    return "obsidian://open?vault=" + percentEncoded(vaultName) + "&file=" + percentEncoded(inVault);
  }
  return std::nullopt;
}

}  // namespace wf
