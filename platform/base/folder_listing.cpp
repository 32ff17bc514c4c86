/*
 * Reads a folder through a duplicated descriptor, builds a raw name, a readable name and a sort
 * key for each entry, and sorts once reading has ended. A read error part way discards what was
 * gathered, so callers get the whole listing or an error.
 */
#include "platform/base/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/text.h"

namespace wf {
namespace {

FolderEntry::Type entryType(unsigned char type) {
  using T = FolderEntry::Type;
  switch (type) {
    case DT_DIR: return T::directory;
    case DT_REG: return T::regular;
    case DT_LNK: return T::symbolicLink;
    case DT_UNKNOWN: return T::notReported;
    default: return T::other;
  }
}

}  // namespace

std::expected<std::vector<FolderEntry>, SystemError> listFolderSorted(int folderFd) {
  // closedir below closes this descriptor; giving folderFd itself to fdopendir would close the
  // caller's.
  int duplicate = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (duplicate < 0) return std::unexpected(SystemError{errno});
  DIR* stream = ::fdopendir(duplicate);
  if (!stream) {
    // Saved first, because close may overwrite errno.
    const int code = errno;
    ::close(duplicate);
    return std::unexpected(SystemError{code});
  }
  // The duplicate shares its position with the folder's descriptor.
  ::rewinddir(stream);

  std::vector<FolderEntry> entries;
  int failure = 0;
  for (;;) {
    // readdir returns null both at the end and on failure; only a cleared errno tells the two
    // apart.
    errno = 0;
    const dirent* item = ::readdir(stream);
    if (!item) {
      failure = errno;
      break;
    }
    std::string raw = item->d_name;
    if (raw == "." || raw == "..") continue;
    std::string name = isValidUtf8(raw) ? raw : decodeUtf8Lossy(raw);
    std::string sortKey = nfc(name);
    entries.push_back({std::move(raw), std::move(name), std::move(sortKey), entryType(item->d_type)});
  }
  ::closedir(stream);
  if (failure != 0) return std::unexpected(SystemError{failure});

  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    // Names of the single bytes FF and FE both decode to U+FFFD and share a key; raw then puts FE
    // first.
    return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.raw < b.raw;
  });
  return entries;
}

}  // namespace wf
