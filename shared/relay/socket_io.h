#pragma once
// Descriptor routines shared by the relay and the application's socket
// server: the Unix socket address rule, per-call time-outs, whole writes and
// capped reads to the end of the stream.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// Sets the receive and then the send time-out to `seconds` (finite and
// positive), split into whole seconds and microseconds. Failures are
// ignored. Writing to a closed peer never raises SIGPIPE here because
// writeAll sends with MSG_NOSIGNAL.
void applySocketTimeouts(int fd, double seconds);

// Writes every byte, repeating on EINTR. False on any other error or on a
// write of zero bytes; true at once for an empty buffer. Sockets are written
// with MSG_NOSIGNAL; other descriptors (token files) with write().
bool writeAll(int fd, std::string_view bytes);

// Reads until the end of the stream, repeating on EINTR. None when the total
// exceeds `cap` (a total equal to `cap` is accepted) or when a read fails,
// including a receive time-out.
std::optional<std::string> readToEnd(int fd, std::size_t cap);

}  // namespace wf
