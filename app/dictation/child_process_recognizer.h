#pragma once
// The recognizer in a process of its own (wrenfold-recognizer): the speech
// runtime aborts its process on a damaged model file and exits on some bad
// token files, so it never runs inside the application. Samples go to the
// child and text comes back over a socket; a child that dies takes only the
// current load or recording with it, and the next recording starts a new
// one.
#include <sys/types.h>

#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/dictation/speech_recognizer.h"
#include "platform/base/files.h"

namespace wf {

class ChildProcessRecognizer final : public SpeechRecognizer {
 public:
  // Starts `program` on the model in `folder` and waits until it has loaded
  // the model.
  static std::expected<std::shared_ptr<ChildProcessRecognizer>, RecognizerError> start(std::string program,
                                                                                        std::string folder);
  // Ends the child and reaps it.
  ~ChildProcessRecognizer() override;

  std::expected<std::string, RecognizerError> recognize(std::span<const float> samples) override;

  // The running child's process id, or none when it has died.
  std::optional<pid_t> processIdentifier() const;

 private:
  struct Process {
    pid_t pid = -1;
    UniqueFd channel;
  };
  ChildProcessRecognizer(std::string program, std::string folder, Process process);
  static std::expected<Process, RecognizerError> launch(const std::string& program, const std::string& folder);
  // Closes the channel and reaps the child; `kill`: without waiting for it
  // to finish on its own. Returns how it ended, in words.
  static std::string end(Process& process, bool kill);

  const std::string program_;
  const std::string folder_;
  mutable std::mutex mutex_;
  std::optional<Process> process_;
};

class ChildProcessRecognizerLoader final : public SpeechRecognizerLoader {
 public:
  // `program`: the path of wrenfold-recognizer.
  explicit ChildProcessRecognizerLoader(std::string program) : program_(std::move(program)) {}
  std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> load(const std::string& folder) override;

 private:
  const std::string program_;
};

}  // namespace wf
