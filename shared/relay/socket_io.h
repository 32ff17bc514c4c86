#pragma once
// Descriptor routines shared by the relay and the application's socket
// server: the Unix socket address rule, per-call time-outs, whole writes and
// capped reads to the end of the stream.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/files.h"

namespace wf {

// Longest socket path accepted, in bytes. Kept below what Linux allows so
// that both sides refuse the same paths and the zeroed address record always
// ends in a zero byte.
inline constexpr std::size_t socketPathLimit = 103;

// Size of the buffer reads go through.
inline constexpr std::size_t socketReadBufferSize = 65536;

// A zeroed address with the path's bytes at the start of sun_path, or none
// when the path has more than socketPathLimit bytes.
std::optional<sockaddr_un> makeSocketAddress(std::string_view path);

// The length passed with that address to connect and bind: the whole record.
inline constexpr socklen_t socketAddressLength = sizeof(sockaddr_un);

// The largest request the application reads from one relay connection. The
// relay refuses a larger one itself, so the assistant learns why.
inline constexpr std::size_t relayRequestLimit = 1'048'576;

// The address of a socket file at a path of any length. A path that fits
// is used as it is; a longer one (a long home folder) goes through a
// descriptor of its folder, as "/proc/self/fd/<n>/<name>", which this
// object keeps open while it lives. Both sides reach the same file either
// way, and the peer check does not depend on the path.
class UnixSocketAddress {
 public:
  // ENAMETOOLONG when even the short form does not fit (a name of more
  // than about 80 bytes); otherwise the error of opening the folder, so a
  // missing folder is ENOENT as a missing socket file would be.
  static std::expected<UnixSocketAddress, int> forPath(const std::string& path);

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  // The path as written into the address.
  std::string_view addressPath() const { return address_.sun_path; }

  // bind() and connect() with the whole record's length; 0 or -1 with errno.
  int bind(int socketFd) const;
  int connect(int socketFd) const;

 private:
  UnixSocketAddress(sockaddr_un address, UniqueFd folder) : address_(address), folder_(std::move(folder)) {}
  sockaddr_un address_;
  UniqueFd folder_;
};

// Sets the receive and then the send time-out to `seconds` (finite and
// positive), split into whole seconds and microseconds. Failures are
// ignored. Writing to a closed peer never raises SIGPIPE here because
// writeAll sends with MSG_NOSIGNAL.
void applySocketTimeouts(int fd, double seconds);

// Milliseconds for poll() until `seconds` have passed, rounded up so that
// the wait never ends before the moment it waits for; 0 for none, at most
// an hour.
int pollMilliseconds(double seconds);

// Writes every byte, repeating on EINTR. False on any other error or on a
// write of zero bytes; true at once for an empty buffer. Sockets are written
// with MSG_NOSIGNAL; other descriptors (token files) with write().
bool writeAll(int fd, std::string_view bytes);

// Reads until the end of the stream, repeating on EINTR. None when the total
// exceeds `cap` (a total equal to `cap` is accepted) or when a read fails,
// including a receive time-out. `beforeEachRead`, when given, may wait for
// the descriptor first; false from it fails the whole read.
std::optional<std::string> readToEnd(int fd, std::size_t cap, const std::function<bool()>& beforeEachRead = {});

}  // namespace wf
