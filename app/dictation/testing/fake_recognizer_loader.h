#pragma once
// A recognizer loader for store tests: every load succeeds with a
// recognizer that answers the text set here, unless a failure is set.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/dictation/speech_recognizer.h"

namespace wf::test {

class FakeRecognizerLoader final : public SpeechRecognizerLoader {
 public:
  class Recognizer final : public SpeechRecognizer {
   public:
    explicit Recognizer(FakeRecognizerLoader& loader) : loader_(loader) {}
    std::expected<std::string, RecognizerError> recognize(std::span<const float> samples) override {
      std::lock_guard lock(loader_.mutex_);
      loader_.recognized.emplace_back(samples.begin(), samples.end());
      if (loader_.recognizeFailure) return std::unexpected(RecognizerError{*loader_.recognizeFailure});
      return loader_.transcript;
    }

   private:
    FakeRecognizerLoader& loader_;
  };

  std::string transcript = "hello";
  std::optional<std::string> loadFailure;
  std::optional<std::string> recognizeFailure;
  std::vector<std::string> loadedFolders;
  std::vector<std::vector<float>> recognized;

  std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> load(const std::string& folder) override {
    std::lock_guard lock(mutex_);
    loadedFolders.push_back(folder);
    if (loadFailure) return std::unexpected(RecognizerError{*loadFailure});
    return std::make_shared<Recognizer>(*this);
  }

 private:
  std::mutex mutex_;
};

}  // namespace wf::test
