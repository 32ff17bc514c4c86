#pragma once
// A recognizer loader for store tests: every load succeeds with a
// recognizer that answers the text set here, unless a failure is set. A load
// or recognition that hangs is one whose background job the test does not
// run; when it runs later, whether its stop was requested by then is
// recorded.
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
    [[nodiscard]] std::expected<std::string, RecognizerError> recognize(std::span<const float> samples,
                                                                        std::stop_token stop,
                                                                        const Starts& starts) override {
      if (starts) starts(!loader_.loaded);
      std::lock_guard lock(loader_.mutex_);
      loader_.recognized.emplace_back(samples.begin(), samples.end());
      loader_.recognitionsStopped.push_back(stop.stop_requested());
      if (loader_.recognizeFailure) return std::unexpected(RecognizerError{*loader_.recognizeFailure});
      return loader_.transcript;
    }
    bool isLoaded() const override { return loader_.loaded; }

   private:
    FakeRecognizerLoader& loader_;
  };

  std::string transcript = "hello";
  std::optional<std::string> loadFailure;
  std::optional<std::string> recognizeFailure;
  // What the recognizers answer to isLoaded(), and tell a recording whose
  // turn has come.
  std::atomic<bool> loaded = true;
  std::vector<std::string> loadedFolders;
  std::vector<std::vector<float>> recognized;
  // For each load and recognition run, whether its stop had been requested.
  std::vector<bool> loadsStopped;
  std::vector<bool> recognitionsStopped;

  [[nodiscard]] std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> load(const std::string& folder,
                                                                         std::stop_token stop) override {
    std::lock_guard lock(mutex_);
    loadedFolders.push_back(folder);
    loadsStopped.push_back(stop.stop_requested());
    if (loadFailure) return std::unexpected(RecognizerError{*loadFailure});
    return std::make_shared<Recognizer>(*this);
  }

 private:
  std::mutex mutex_;
};

}  // namespace wf::test
