#pragma once
// A speech model for controller tests: a settable status, and
// transcriptions that wait until the test answers them.
#include <deque>
#include <vector>

#include "app/dictation/speech_model.h"

namespace wf::test {

class FakeSpeechModel final : public SpeechModel {
 public:
  DictationModelStatus currentStatus = DictationModelStatus::ready();
  int prepares = 0;
  int unloads = 0;
  struct Request {
    std::vector<float> samples;
    Completion completion;
  };
  std::deque<Request> requests;

  DictationModelStatus status() const override { return currentStatus; }
  void prepare() override { ++prepares; }
  void transcribe(std::vector<float> samples, Completion completion) override {
    requests.push_back({std::move(samples), std::move(completion)});
  }
  void unload() override { ++unloads; }

  // Answers the oldest transcription.
  void answer(std::expected<std::string, DictationModelError> result) {
    Request request = std::move(requests.front());
    requests.pop_front();
    request.completion(std::move(result));
  }
};

}  // namespace wf::test
