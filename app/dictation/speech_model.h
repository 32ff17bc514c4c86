#pragma once
// What the dictation controller needs of the speech model. The model store
// implements it. Main thread only.
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "app/dictation/dictation_model_error.h"
#include "app/dictation/dictation_model_status.h"

namespace wf {

class SpeechModel {
 public:
  using Completion = std::function<void(std::expected<std::string, DictationModelError>)>;

  virtual ~SpeechModel() = default;

  // Whether the model can be used now (ready or preparing) or needs the
  // settings first.
  virtual DictationModelStatus status() const = 0;

  // Starts preparing the recognizer, when it is not prepared yet and the
  // model's files are there, so that a recording in progress does not wait
  // for it afterwards.
  virtual void prepare() = 0;

  // Recognises 16 kHz mono samples. The completion receives the text,
  // trimmed, or why there is none, on the main queue (or at once when no
  // recognizer can be had).
  virtual void transcribe(std::vector<float> samples, Completion completion) = 0;

  // Forgets the prepared recognizer; it is prepared again on the next use.
  virtual void unload() = 0;
};

}  // namespace wf
