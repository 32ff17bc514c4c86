#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/base/crypto.h"
#include "platform/base/file_path.h"

namespace wf {
namespace {

constexpr int maxTemporaryNameAttempts = 16;
constexpr std::size_t readChunk = 64 * 1024;

struct SplitPath {
  std::string folder;
  std::string name;
};

// The name is what follows the last slash (the whole path when there is none,
// nothing when the path ends with a slash).
SplitPath splitPath(const std::string& path) {
  auto slash = path.rfind('/');
  return {parentFolder(path), slash == std::string::npos ? path : path.substr(slash + 1)};
}

constexpr std::size_t temporaryRandomBytes = 6;
constexpr std::string_view temporarySuffix = ".tmp";

// Hidden, beside the target (so the rename stays inside one file system),
// and unpredictable (so nobody can place a file or link there first).
std::string temporaryName(const std::string& name) {
  std::array<std::uint8_t, temporaryRandomBytes> random;
  secureRandomFill(random);
  return "." + name + "." + hexLower(random) + std::string(temporarySuffix);
}

bool writeAll(FileWriteOps& ops, int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      // No progress and no error: give up rather than spin.
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int fsyncRetrying(FileWriteOps& ops, int fd) {
  int result;
  do {
    result = ops.fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

std::unexpected<SystemError> lastError() { return std::unexpected(SystemError{errno}); }

}  // namespace

int openAtRetrying(int dirfd, const char* name, int flags, mode_t mode, FileWriteOps& ops) {
  int fd;
  do {
    fd = ops.openat(dirfd, name, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::expected<void, SystemError> writeAllAndSync(int fd, std::string_view data, FileWriteOps& ops) {
  if (!writeAll(ops, fd, data) || fsyncRetrying(ops, fd) != 0) return lastError();
  return {};
}

// ---- FileWriteOps -------------------------------------------------------------

int FileWriteOps::openat(int dirfd, const char* path, int flags, mode_t mode) {
  return ::openat(dirfd, path, flags, mode);
}
ssize_t FileWriteOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileWriteOps::fsync(int fd) { return ::fsync(fd); }
int FileWriteOps::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileWriteOps::close(int fd) { return ::close(fd); }
int FileWriteOps::renameat(int fromDir, const char* from, int toDir, const char* to) {
  return ::renameat(fromDir, from, toDir, to);
}
int FileWriteOps::unlinkat(int dirfd, const char* path, int flags) { return ::unlinkat(dirfd, path, flags); }

FileWriteOps& FileWriteOps::system() {
  static FileWriteOps ops;
  return ops;
}

// ---- Atomic write -------------------------------------------------------------

namespace {

enum class FolderSync { bestEffort, reported };

// Writes the pieces in order through a buffer of this size, so that many
// small pieces cost few writes.
constexpr std::size_t gatherBytes = 1 << 20;

bool writePieces(FileWriteOps& ops, int fd, std::span<const std::string_view> pieces) {
  if (pieces.size() == 1) return writeAll(ops, fd, pieces.front());
  std::string gathered;
  gathered.reserve(gatherBytes);
  for (std::string_view piece : pieces) {
    if (gathered.size() + piece.size() > gatherBytes) {
      if (!writeAll(ops, fd, gathered)) return false;
      gathered.clear();
    }
    if (piece.size() >= gatherBytes) {
      if (!writeAll(ops, fd, piece)) return false;
    } else {
      gathered += piece;
    }
  }
  return writeAll(ops, fd, gathered);
}

std::expected<void, SystemError> writeWhole(const std::string& path, std::span<const std::string_view> pieces,
                                            mode_t mode, FileWriteOps& ops, FolderSync folderSync) {
  auto [folderPath, name] = splitPath(path);
  if (name.empty()) return std::unexpected(SystemError{EISDIR});

  int rawFolder = ops.openat(AT_FDCWD, folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (rawFolder < 0) return lastError();
  OpsFd folder(ops, rawFolder);

  std::string temporary;
  int rawFile = -1;
  for (int attempt = 0; attempt < maxTemporaryNameAttempts && rawFile < 0; ++attempt) {
    temporary = temporaryName(name);
    rawFile = ops.openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (rawFile < 0 && errno != EEXIST && errno != EINTR) return lastError();
  }
  if (rawFile < 0) return lastError();
  OpsFd file(ops, rawFile);

  // From here on a failure must take the temporary file away again; errno is
  // kept across the clean-up.
  auto fail = [&]() -> std::unexpected<SystemError> {
    int code = errno != 0 ? errno : EIO;
    if (file.get() >= 0) file.close();
    ops.unlinkat(folder.get(), temporary.c_str(), 0);
    return std::unexpected(SystemError{code});
  };

  // The mode given to open is narrowed by the umask; the caller's mode is meant.
  if (ops.fchmod(file.get(), mode) != 0) return fail();
  if (!writePieces(ops, file.get(), pieces) || fsyncRetrying(ops, file.get()) != 0) return fail();
  if (file.close() != 0 && errno != EINTR) return fail();
  if (ops.renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) return fail();

  // The new file is in place now. A failed flush of the folder cannot be
  // undone and must not be reported as "old file kept"; only a caller that
  // needs durability hears of it.
  if (fsyncRetrying(ops, folder.get()) != 0 && folderSync == FolderSync::reported)
    return std::unexpected(SystemError{errno != 0 ? errno : EIO});
  return {};
}

}  // namespace

std::expected<void, SystemError> writeFileAtomically(const std::string& path, std::string_view data, mode_t mode,
                                                     FileWriteOps& ops) {
  return writeWhole(path, std::span(&data, 1), mode, ops, FolderSync::bestEffort);
}

std::expected<void, SystemError> writeFileAtomically(const std::string& path,
                                                     std::span<const std::string_view> pieces, mode_t mode,
                                                     FileWriteOps& ops) {
  return writeWhole(path, pieces, mode, ops, FolderSync::bestEffort);
}

std::expected<void, SystemError> writeFileDurably(const std::string& path, std::string_view data, mode_t mode,
                                                  FileWriteOps& ops) {
  return writeWhole(path, std::span(&data, 1), mode, ops, FolderSync::reported);
}

std::expected<void, SystemError> writeFileDurably(const std::string& path, std::span<const std::string_view> pieces,
                                                  mode_t mode, FileWriteOps& ops) {
  return writeWhole(path, pieces, mode, ops, FolderSync::reported);
}

// ---- Leftover temporary files -------------------------------------------------

bool isTemporaryFileName(std::string_view name) {
  constexpr std::size_t hexDigits = 2 * temporaryRandomBytes;
  // ".", at least one byte of name, ".", the digits, ".tmp".
  if (name.size() < 1 + 1 + 1 + hexDigits + temporarySuffix.size()) return false;
  if (name.front() != '.' || !name.ends_with(temporarySuffix)) return false;
  std::string_view stamp = name.substr(name.size() - temporarySuffix.size() - hexDigits, hexDigits);
  if (name[name.size() - temporarySuffix.size() - hexDigits - 1] != '.') return false;
  return std::ranges::all_of(stamp, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::size_t removeLeftoverTemporaryFiles(const std::string& folder) {
  int fd = openAtRetrying(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return 0;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    if (isTemporaryFileName(entry->d_name)) leftovers.emplace_back(entry->d_name);
  }
  std::size_t removed = 0;
  for (const auto& name : leftovers) {
    // A folder or link that happens to carry such a name is not ours to take.
    struct stat st;
    if (::fstatat(::dirfd(listing), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlinkat(::dirfd(listing), name.c_str(), 0) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

// ---- Private folders ----------------------------------------------------------

namespace {

// Dotfile managers put our folder elsewhere and link to it. The folder the
// link reaches is what counts: used as it is when it is ours and private
// already; anything else behind a link is refused with ELOOP, and nothing is
// changed there (it is not ours to tighten).
std::expected<void, SystemError> usePrivateFolderBehindLink(const std::string& path) {
  UniqueFd folder(openAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!folder || ::fstat(folder.get(), &st) != 0) return std::unexpected(SystemError{ELOOP});
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    return std::unexpected(SystemError{ELOOP});
  return {};
}

}  // namespace

std::expected<void, SystemError> ensurePrivateFolder(const std::string& path) {
  if (path.empty()) return std::unexpected(SystemError{ENOENT});

  // Create missing folders from the top down. Existing ancestors are not
  // ours to judge (the home folder's parent belongs to the system).
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end != path.size() && path[end] != '/') continue;
    if (path[end - 1] == '/') continue;
    std::string prefix = path.substr(0, end);
    if (::mkdir(prefix.c_str(), 0700) == 0 || errno == EEXIST) continue;
    int code = errno;
    struct stat st;
    if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return std::unexpected(SystemError{code});
  }

  // The folder itself: judged and tightened through one descriptor, so a
  // link swapped in between cannot redirect the chmod.
  int fd = openAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int code = errno;
    struct stat st;
    // Some kernels say ENOTDIR when O_DIRECTORY meets a link.
    if ((code == ELOOP || code == ENOTDIR) && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return usePrivateFolderBehindLink(path);
    return std::unexpected(SystemError{code});
  }
  UniqueFd folder(fd);
  struct stat st;
  if (::fstat(folder.get(), &st) != 0) return lastError();
  if (!S_ISDIR(st.st_mode)) return std::unexpected(SystemError{ENOTDIR});
  if (st.st_uid != ::geteuid()) return std::unexpected(SystemError{EPERM});
  if ((st.st_mode & 07777) != 0700 && ::fchmod(folder.get(), 0700) != 0) return lastError();
  return {};
}

// ---- Bounded reads ------------------------------------------------------------

std::string ReadFailure::description() const {
  switch (kind) {
    case Kind::system: return std::strerror(code);
    case Kind::notRegular: return "Not a regular file.";
    case Kind::tooLarge: return "The file is too large.";
  }
  return {};
}

namespace {

// `wholeFile`: a file longer than `cap` fails with tooLarge; otherwise its
// first `cap` bytes are the result.
std::expected<std::string, ReadFailure> readRegularFileBounded(int fd, std::size_t cap, struct stat* statOut,
                                                               bool wholeFile) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::unexpected(ReadFailure{ReadFailure::Kind::system, errno});
  if (!S_ISREG(st.st_mode)) return std::unexpected(ReadFailure{ReadFailure::Kind::notRegular, 0});
  if (statOut) *statOut = st;
  // A file that is too large already is refused by its size, before a byte
  // of it is read into memory.
  if (wholeFile && st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > cap)
    return std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge, 0});

  // Read one byte past the cap, so a file that grew since fstat is caught too.
  // The buffer starts at the size fstat gave (plus the byte that shows the
  // end), so a small file costs one small allocation; it grows only for a
  // file that grew meanwhile (or reports no size).
  std::size_t limit = (cap == SIZE_MAX || !wholeFile) ? cap : cap + 1;
  std::size_t reported = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // The buffer is read into as it grows, never filled with zeros first: a
  // large file is touched once.
  std::string bytes;
  std::size_t room = std::min(limit, reported < limit ? reported + 1 : limit);
  std::size_t filled = 0;
  while (filled < limit) {
    if (filled == room) room = std::min(limit, std::max(room * 2, readChunk));
    ssize_t n = 0;
    bytes.resize_and_overwrite(room, [&](char* data, std::size_t) {
      n = ::read(fd, data + filled, room - filled);
      return filled + static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    });
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(ReadFailure{ReadFailure::Kind::system, errno});
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (bytes.capacity() > filled + readChunk) bytes.shrink_to_fit();
  if (bytes.size() > cap) return std::unexpected(ReadFailure{ReadFailure::Kind::tooLarge, 0});
  return bytes;
}

}  // namespace

std::expected<std::string, ReadFailure> readRegularFile(int fd, std::size_t cap, struct stat* statOut) {
  return readRegularFileBounded(fd, cap, statOut, true);
}

std::expected<std::string, ReadFailure> readRegularFilePrefixAt(int dirfd, const std::string& name,
                                                                std::size_t maxBytes, struct stat* statOut) {
  int fd = openAtRetrying(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::unexpected(ReadFailure{ReadFailure::Kind::system, errno});
  UniqueFd file(fd);
  return readRegularFileBounded(file.get(), maxBytes, statOut, false);
}

std::expected<std::string, ReadFailure> readRegularFileAt(int dirfd, const std::string& name, std::size_t cap,
                                                          struct stat* statOut) {
  int fd = openAtRetrying(dirfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::unexpected(ReadFailure{ReadFailure::Kind::system, errno});
  UniqueFd file(fd);
  return readRegularFile(file.get(), cap, statOut);
}

std::expected<std::string, ReadFailure> readFileCapped(const std::string& path, std::size_t cap,
                                                       struct stat* statOut) {
  int fd = openAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::unexpected(ReadFailure{ReadFailure::Kind::system, errno});
  UniqueFd file(fd);
  return readRegularFile(file.get(), cap, statOut);
}

// ---- UniqueFd -----------------------------------------------------------------

void UniqueFd::reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) ::close(fd_);
  fd_ = fd;
}

}  // namespace wf
