#pragma once
// The recognizer in a process of its own (wrenfold-recognizer): the speech
// runtime aborts its process on a damaged model file and exits on some bad
// token files, so it never runs inside the application. Samples go to the
// child and text comes back over a socket; a child that dies takes only the
// current load or recording with it, and the next recording starts a new
// one; a child found gone when a recording's turn comes is reaped and
// replaced first, so one that died between recordings costs none. A stop
// requested through a call's token kills the child, which ends the call at
// once however the child hangs (stopped, or stuck in the runtime).
#include <sys/types.h>

#include <atomic>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "app/dictation/speech_recognizer.h"
#include "platform/base/files.h"

namespace wf {

class ChildProcessRecognizer final : public SpeechRecognizer {
 public:
  // Starts `program` on the model in `folder` and waits until it has loaded
  // the model, or until a stop is requested.
  [[nodiscard]] static std::expected<std::shared_ptr<ChildProcessRecognizer>, RecognizerError> start(
      std::string program, std::string folder, std::stop_token stop = {});
  // Ends the child and reaps it.
  ~ChildProcessRecognizer() override;

  [[nodiscard]] std::expected<std::string, RecognizerError> recognize(std::span<const float> samples,
                                                                      std::stop_token stop,
                                                                      const Starts& starts) override;
  bool isLoaded() const override { return processIdentifier().has_value(); }

  // The running child's process id, or none when it has died (reaped or
  // not) or was stopped. Never waits for a recognition in progress.
  std::optional<pid_t> processIdentifier() const;

 private:
  struct Process {
    pid_t pid = -1;
    UniqueFd channel;
  };
  ChildProcessRecognizer(std::string program, std::string folder, Process process);
  [[nodiscard]] static std::expected<Process, RecognizerError> launch(const std::string& program,
                                                                      const std::string& folder, std::stop_token stop);
  // Kills the child (harmless when it has exited) and reaps it. Returns how
  // it ended, in words.
  static std::string end(Process& process);

  const std::string program_;
  const std::string folder_;
  // Held for a whole recognition: calls are answered one at a time.
  std::mutex mutex_;
  std::optional<Process> process_;
  // process_'s pid until it is found gone or ended, else -1; readable
  // without the mutex. Set to -1 before the child is reaped.
  std::atomic<pid_t> runningPid_{-1};
};

class ChildProcessRecognizerLoader final : public SpeechRecognizerLoader {
 public:
  // `program`: the path of wrenfold-recognizer.
  explicit ChildProcessRecognizerLoader(std::string program) : program_(std::move(program)) {}
  [[nodiscard]] std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> load(const std::string& folder,
                                                                                       std::stop_token stop) override;

 private:
  const std::string program_;
};

}  // namespace wf
