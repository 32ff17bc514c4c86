#pragma once
// WAV files for audio tests and benchmarks: 16-bit PCM and 32-bit float
// read, 16-bit PCM written.
#include <expected>
#include <string>
#include <vector>

namespace wf {

struct WavFile {
  double sampleRate = 16000;
  int channelCount = 1;
  // Frames with their channels interleaved, -1...1.
  std::vector<float> samples;

  [[nodiscard]] static std::expected<WavFile, std::string> read(const std::string& path);
  [[nodiscard]] bool write(const std::string& path) const;
};

}  // namespace wf
