#pragma once
// What tests look at on disk: modes, existence, folder contents, the real
// path of a file, and a umask fixed for the duration of a test.
#include <sys/types.h>

#include <string>
#include <vector>

namespace wf::test {

// The permission bits of `path` itself (a link is not followed); 0 when
// there is nothing there.
mode_t modeOf(const std::string& path);

// Whether anything, a dangling link included, is at `path`.
bool pathExists(const std::string& path);

// The names in `folder` ("." and ".." left out) in byte order; none when it
// cannot be read.
std::vector<std::string> namesIn(const std::string& folder);

// `path` with links and dot components resolved; `path` itself when that fails.
std::string realPath(const std::string& path);

// Sets the umask while alive and puts the previous one back.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace wf::test
