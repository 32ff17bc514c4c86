#pragma once
// Converts a mono recording to the 16 kHz the speech model takes (libsoxr,
// high quality).
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace wf {

inline constexpr double speechSampleRate = 16000;

struct ResampleError {
  std::string message;
  std::string description() const { return message; }
};

// The samples at 16 kHz; unchanged when `fromRate` is already 16 kHz.
[[nodiscard]] std::expected<std::vector<float>, ResampleError> resampleForSpeech(std::span<const float> samples,
                                                                              double fromRate);

}  // namespace wf
