#pragma once
// Why the speech model gave no transcript.
#include <string>

namespace wf {

struct DictationModelError {
  enum class Kind { notDownloaded, recognizer };
  Kind kind = Kind::notDownloaded;
  // The recognizer's own text (recognizer only).
  std::string reason;

  // No recognizer can be had: the model is not downloaded, failed, or is
  // still downloading.
  static DictationModelError notDownloaded() { return {Kind::notDownloaded, {}}; }
  // Loading or running the recognizer failed.
  static DictationModelError recognizer(std::string reason) { return {Kind::recognizer, std::move(reason)}; }

  std::string description() const {
    return kind == Kind::notDownloaded ? "The speech model is not downloaded." : reason;
  }
  friend bool operator==(const DictationModelError&, const DictationModelError&) = default;
};

}  // namespace wf
