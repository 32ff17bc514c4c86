#include "shared/relay/socket_io.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/file_path.h"

namespace wf {

std::optional<sockaddr_un> makeSocketAddress(std::string_view path) {
  if (path.size() > socketPathLimit) return std::nullopt;
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return address;
}

std::expected<UnixSocketAddress, int> UnixSocketAddress::forPath(const std::string& path) {
  if (auto address = makeSocketAddress(path)) return UnixSocketAddress(*address, UniqueFd());
  const std::string name = lastPathComponent(path);
  if (name.empty() || name == "/" || name.size() > socketPathLimit) return std::unexpected(ENAMETOOLONG);
  // O_PATH: the folder only has to be reachable, not readable.
  UniqueFd folder(::open(parentFolder(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return std::unexpected(errno);
  auto address = makeSocketAddress("/proc/self/fd/" + std::to_string(folder.get()) + "/" + name);
  if (!address) return std::unexpected(ENAMETOOLONG);
  return UnixSocketAddress(*address, std::move(folder));
}

int UnixSocketAddress::bind(int socketFd) const { return ::bind(socketFd, get(), socketAddressLength); }

int UnixSocketAddress::connect(int socketFd) const {
  int result;
  do {
    result = ::connect(socketFd, get(), socketAddressLength);
  } while (result != 0 && errno == EINTR);
  return result;
}

void applySocketTimeouts(int fd, double seconds) {
  timeval interval{};
  interval.tv_sec = static_cast<time_t>(seconds);
  interval.tv_usec = static_cast<suseconds_t>((seconds - std::floor(seconds)) * 1'000'000);
  (void)setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &interval, sizeof interval);
  (void)setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &interval, sizeof interval);
}

int pollMilliseconds(double seconds) {
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000.0));
}

bool writeAll(int fd, std::string_view bytes) {
  bool isSocket = true;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const char* from = bytes.data() + written;
    std::size_t left = bytes.size() - written;
    ssize_t n = isSocket ? ::send(fd, from, left, MSG_NOSIGNAL) : ::write(fd, from, left);
    if (n < 0 && isSocket && errno == ENOTSOCK) {
      isSocket = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<std::string> readToEnd(int fd, std::size_t cap, const std::function<bool()>& beforeEachRead) {
  std::vector<char> buffer(socketReadBufferSize);
  std::string collected;
  for (;;) {
    if (beforeEachRead && !beforeEachRead()) return std::nullopt;
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return collected;
    if (collected.size() + static_cast<std::size_t>(n) > cap) return std::nullopt;
    // Grown by doubling from one read's size, so that what an answer takes
    // depends on its length alone, never on the pieces a loaded machine
    // happens to hand it over in.
    if (collected.capacity() - collected.size() < static_cast<std::size_t>(n))
      collected.reserve(std::max(2 * collected.capacity(), buffer.size()));
    collected.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace wf
