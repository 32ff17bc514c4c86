#pragma once
// File calls for tests: the real ones, recorded, until a rule says a call
// fails with a chosen errno.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/files.h"

namespace wf::test {

// File calls that behave like the real ones until a rule says otherwise.
class ScriptedFileOps : public FileWriteOps {
 public:
  enum class Call { openat, write, fsync, fchmod, close, renameat, unlinkat };
  // Return false to let the call through; true to fail it with `error`.
  using Rule = std::function<bool(Call call, const std::string& detail)>;

  void failWhen(Rule rule, int error = EIO) {
    rule_ = std::move(rule);
    error_ = error;
  }
  void failCall(Call which, int error = EIO) {
    failWhen([which](Call call, const std::string&) { return call == which; }, error);
  }
  void clear() { rule_ = nullptr; }
  // Every call made, with its path where it has one.
  std::vector<std::pair<Call, std::string>> calls;
  std::size_t count(Call which) const {
    return static_cast<std::size_t>(std::ranges::count(calls, which, &std::pair<Call, std::string>::first));
  }
  // Descriptors opened through these calls and not closed yet.
  int openDescriptors() const { return openDescriptors_; }

  int openat(int dirfd, const char* path, int flags, mode_t mode) override {
    if (blocked(Call::openat, path)) return -1;
    int fd = FileWriteOps::openat(dirfd, path, flags, mode);
    if (fd >= 0) ++openDescriptors_;
    return fd;
  }
  ssize_t write(int fd, const void* data, size_t size) override {
    if (blocked(Call::write, "")) return -1;
    return FileWriteOps::write(fd, data, size);
  }
  int fsync(int fd) override { return blocked(Call::fsync, "") ? -1 : FileWriteOps::fsync(fd); }
  int fchmod(int fd, mode_t mode) override { return blocked(Call::fchmod, "") ? -1 : FileWriteOps::fchmod(fd, mode); }
  int close(int fd) override {
    // The descriptor is closed even when the call reports failure, as close does.
    bool fail = blocked(Call::close, "");
    int result = FileWriteOps::close(fd);
    if (result == 0) --openDescriptors_;
    return fail ? -1 : result;
  }
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    if (blocked(Call::renameat, to)) return -1;
    return FileWriteOps::renameat(fromDir, from, toDir, to);
  }
  int unlinkat(int dirfd, const char* path, int flags) override {
    if (blocked(Call::unlinkat, path)) return -1;
    return FileWriteOps::unlinkat(dirfd, path, flags);
  }

 private:
  bool blocked(Call call, const std::string& detail) {
    calls.emplace_back(call, detail);
    if (rule_ && rule_(call, detail)) {
      errno = error_;
      return true;
    }
    return false;
  }
  Rule rule_;
  int error_ = EIO;
  int openDescriptors_ = 0;
};

}  // namespace wf::test
