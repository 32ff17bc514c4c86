#include "app/dictation/recognizer_frame.h"

#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

namespace wf {

static_assert(std::endian::native == std::endian::little, "frames and samples are little endian");

namespace {

[[nodiscard]] std::expected<void, SystemError> writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(SystemError{errno});
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

// Reads exactly `size` bytes; the number read before the stream ended
// otherwise.
[[nodiscard]] std::expected<std::size_t, SystemError> readFully(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(SystemError{errno});
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

std::expected<void, SystemError> writeRecognizerFrame(int fd, RecognizerFrame::Kind kind, std::string_view payload) {
  if (payload.size() > RecognizerFrame::payloadLimit) return std::unexpected(SystemError{EMSGSIZE});
  std::uint32_t header[2] = {static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(payload.size())};
  if (auto written = writeAll(fd, reinterpret_cast<const char*>(header), sizeof header); !written) return written;
  return writeAll(fd, payload.data(), payload.size());
}

std::expected<std::optional<RecognizerFrame>, SystemError> readRecognizerFrame(int fd) {
  std::uint32_t header[2];
  auto got = readFully(fd, reinterpret_cast<char*>(header), sizeof header);
  if (!got) return propagate(got);
  if (*got == 0) return std::nullopt;
  if (*got < sizeof header) return std::unexpected(SystemError{EPIPE});
  if (header[0] < 1 || header[0] > 4 || header[1] > RecognizerFrame::payloadLimit)
    return std::unexpected(SystemError{EPROTO});
  RecognizerFrame frame{static_cast<RecognizerFrame::Kind>(header[0]), std::string(header[1], '\0')};
  got = readFully(fd, frame.payload.data(), frame.payload.size());
  if (!got) return propagate(got);
  if (*got < frame.payload.size()) return std::unexpected(SystemError{EPIPE});
  return frame;
}

std::string encodeSamples(std::span<const float> samples) {
  // An empty span may hold no buffer at all, which memcpy must not be given.
  if (samples.empty()) return {};
  std::string bytes(samples.size_bytes(), '\0');
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

std::vector<float> decodeSamples(std::string_view bytes) {
  std::vector<float> samples(bytes.size() / sizeof(float));
  if (samples.empty()) return samples;
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

}  // namespace wf
