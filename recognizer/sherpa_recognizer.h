#pragma once
// The speech runtime's offline transducer recognizer, set up for Parakeet
// TDT (NeMo transducer, 128 features at 16 kHz, greedy search), in this
// process.
#include <expected>
#include <span>
#include <string>

#include "recognizer/sherpa_onnx_c_api.h"

namespace wf {

class SherpaRecognizer {
 public:
  // The runtime's version text.
  static std::string runtimeVersion();

  // Loads the four model files from `folder`. Refuses a runtime other than
  // the pinned one. A failure says what went wrong in the runtime's terms,
  // for the log. A damaged file may end the process instead (the
  // runtime aborts or exits); that is why this runs in a child.
  [[nodiscard]] static std::expected<SherpaRecognizer, std::string> load(const std::string& folder, int threads);

  SherpaRecognizer(SherpaRecognizer&& other) noexcept;
  SherpaRecognizer& operator=(SherpaRecognizer&&) = delete;
  SherpaRecognizer(const SherpaRecognizer&) = delete;
  ~SherpaRecognizer();

  // The text of 16 kHz mono samples.
  std::string recognize(std::span<const float> samples) const;

 private:
  explicit SherpaRecognizer(const sherpa::OfflineRecognizer* recognizer) : recognizer_(recognizer) {}
  const sherpa::OfflineRecognizer* recognizer_;
};

}  // namespace wf
