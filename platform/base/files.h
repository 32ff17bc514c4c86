#pragma once
// File rules shared by every store: whole-file atomic writes, our own private
// folders, and bounded reads of regular files inside folders we do not own.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/error.h"

namespace wf {

// The system calls of an atomic write, injectable so a test can make any
// step fail half-way (or a crash test can stop at step k).
class FileWriteOps {
 public:
  virtual ~FileWriteOps() = default;
  virtual int openat(int dirfd, const char* path, int flags, mode_t mode);
  virtual ssize_t write(int fd, const void* data, size_t size);
  virtual int fsync(int fd);
  virtual int fchmod(int fd, mode_t mode);
  virtual int close(int fd);
  virtual int renameat(int fromDir, const char* from, int toDir, const char* to);
  virtual int unlinkat(int dirfd, const char* path, int flags);

  // The real calls.
  static FileWriteOps& system();
};

// A descriptor opened through `ops`, closed through the same `ops` when it
// goes (so a test's injected close sees every descriptor it handed out).
class OpsFd {
 public:
  OpsFd(FileWriteOps& ops, int fd) : ops_(ops), fd_(fd) {}
  ~OpsFd() {
    if (fd_ >= 0) ops_.close(fd_);
  }
  OpsFd(const OpsFd&) = delete;
  OpsFd& operator=(const OpsFd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and reports the result (a delayed write error can surface here).
  int close() {
    int fd = fd_;
    fd_ = -1;
    return ops_.close(fd);
  }

 private:
  FileWriteOps& ops_;
  int fd_;
};

// openat, retried while interrupted (EINTR). Fails like openat (-1, errno).
int openAtRetrying(int dirfd, const char* name, int flags, mode_t mode = 0,
                   FileWriteOps& ops = FileWriteOps::system());

// Writes every byte of `data` to `fd` (interrupted and short writes retried;
// a write that makes no progress fails with EIO), then fsyncs it.
[[nodiscard]] std::expected<void, SystemError> writeAllAndSync(int fd, std::string_view data,
                                                               FileWriteOps& ops = FileWriteOps::system());

// Writes `data` to `path` whole: a hidden temporary file beside it (created
// exclusively with `mode`, then fchmod to exactly `mode` whatever the umask),
// every byte written (EINTR and short writes retried), fsync, close, rename
// over the target, then fsync of the folder. On any failure up to the rename
// the temporary file is removed and the previous file is untouched. Once the
// rename is done the write counts as done: a failing flush of the folder is
// not reported. A symbolic link at `path` is replaced, never written through.
[[nodiscard]] std::expected<void, SystemError> writeFileAtomically(const std::string& path, std::string_view data,
                                                                   mode_t mode,
                                                                   FileWriteOps& ops = FileWriteOps::system());

// The same for content given as consecutive pieces, written as one file in
// their order (gathered into large writes), so a caller that keeps a file in
// parts need not join them into one string first.
[[nodiscard]] std::expected<void, SystemError> writeFileAtomically(const std::string& path,
                                                                   std::span<const std::string_view> pieces,
                                                                   mode_t mode,
                                                                   FileWriteOps& ops = FileWriteOps::system());

// The same, for a caller that goes on only once the file is durable: a failed
// flush of the folder after the rename is reported too. The new file is in
// place then (a reader sees it) but might not survive a power loss.
[[nodiscard]] std::expected<void, SystemError> writeFileDurably(const std::string& path, std::string_view data,
                                                                mode_t mode,
                                                                FileWriteOps& ops = FileWriteOps::system());
// The same for a file given as pieces, written one after another, so a
// caller that keeps its file in parts never joins them into one copy.
[[nodiscard]] std::expected<void, SystemError> writeFileDurably(const std::string& path,
                                                                std::span<const std::string_view> pieces, mode_t mode,
                                                                FileWriteOps& ops = FileWriteOps::system());

// Whether `name` is one of the temporary files the atomic writers make:
// "." + the target's name + "." + 12 lower-case hexadecimal digits + ".tmp".
bool isTemporaryFileName(std::string_view name);

// Removes the temporary files (by the exact name above, regular files only,
// not looking into subfolders) that a write interrupted by a kill left in
// `folder`, one of our own folders. Only for a folder nobody is writing into
// (at start, once this is the only instance). Returns how many went; a
// missing folder has none.
std::size_t removeLeftoverTemporaryFiles(const std::string& folder);

// Creates one of our own folders (and missing parents) with mode 0700, or,
// when it exists, checks that it is a folder owned by us and tightens it to
// 0700. A symbolic link in its place is accepted when the folder it reaches
// is ours and already gives nobody else access (it is left as it is); any
// other link fails with ELOOP. Fails with ENOTDIR or EPERM when the existing
// path is not ours to use.
[[nodiscard]] std::expected<void, SystemError> ensurePrivateFolder(const std::string& path);

// Failures of a bounded read inside a folder.
struct ReadFailure {
  enum class Kind { system, notRegular, tooLarge };
  Kind kind = Kind::system;
  int code = 0;  // errno for Kind::system
  std::string description() const;
  friend bool operator==(const ReadFailure&, const ReadFailure&) = default;
};

// Opens `name` relative to the open folder `dirfd` with
// O_RDONLY|O_NOFOLLOW|O_NONBLOCK|O_CLOEXEC, accepts it only when fstat says
// regular file, and reads at most `cap` bytes (a larger file fails with
// tooLarge). EINTR is retried. `statOut`, when given, receives the fstat.
// O_NOFOLLOW guards the last component only: pass a single name and walk
// folders level by level when links on the way matter.
[[nodiscard]] std::expected<std::string, ReadFailure> readRegularFileAt(int dirfd, const std::string& name,
                                                                        std::size_t cap,
                                                                        struct stat* statOut = nullptr);

// The same for an already open descriptor (the caller keeps ownership),
// read from its current offset.
[[nodiscard]] std::expected<std::string, ReadFailure> readRegularFile(int fd, std::size_t cap,
                                                                      struct stat* statOut = nullptr);

// The head of a file: like readRegularFileAt, but a longer file gives its
// first `maxBytes` bytes instead of failing (for readers that need only the
// start, such as a note's front matter and heading).
[[nodiscard]] std::expected<std::string, ReadFailure> readRegularFilePrefixAt(int dirfd, const std::string& name,
                                                                              std::size_t maxBytes,
                                                                              struct stat* statOut = nullptr);

// Reads a whole file by path, following links, regular files only, with a cap.
[[nodiscard]] std::expected<std::string, ReadFailure> readFileCapped(const std::string& path, std::size_t cap,
                                                                     struct stat* statOut = nullptr);

// An owned file descriptor, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

}  // namespace wf
