#pragma once
// The exchange between the application and its recognizer process, over
// one stream socket: frames of a 4-byte kind, a 4-byte length (both little
// endian) and that many bytes. The application sends samples; the
// recognizer answers once with ready or failed after loading, then with one
// text (or failed) per samples frame.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace wf {

struct RecognizerFrame {
  enum class Kind : std::uint32_t {
    // 16 kHz mono samples as 32-bit floats.
    samples = 1,
    // The model is loaded; the payload is the runtime's version.
    ready = 2,
    // Loading or recognising failed; the payload is the reason (loading: in
    // the runtime's terms, for the log; recognising: for the user).
    failed = 3,
    // The transcript of the last samples, UTF-8.
    text = 4,
  };
  Kind kind = Kind::text;
  std::string payload;

  // The largest payload either side accepts: more than 120 s of samples.
  static constexpr std::size_t payloadLimit = 32u << 20;

  friend bool operator==(const RecognizerFrame&, const RecognizerFrame&) = default;
};

// Writes one frame whole (interrupted and short writes retried). A peer that
// has gone away gives EPIPE, never a signal.
[[nodiscard]] std::expected<void, SystemError> writeRecognizerFrame(int fd, RecognizerFrame::Kind kind,
                                                                  std::string_view payload);

// Reads one frame. None when the stream ended cleanly before a frame began;
// EPROTO for an unknown kind or an oversized payload, EPIPE for a stream cut
// inside a frame.
[[nodiscard]] std::expected<std::optional<RecognizerFrame>, SystemError> readRecognizerFrame(int fd);

std::string encodeSamples(std::span<const float> samples);
// Trailing bytes short of a whole sample are ignored.
std::vector<float> decodeSamples(std::string_view bytes);

}  // namespace wf
