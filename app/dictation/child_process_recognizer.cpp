#include "app/dictation/child_process_recognizer.h"

#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/recognizer_frame.h"
#include "platform/base/diagnostics.h"
#include "platform/child_process.h"

namespace wf {

namespace {

std::string describe(const std::expected<ExitStatus, SystemError>& status) {
  if (!status) return "it could not be waited for";
  if (status->kind == ExitStatus::Kind::signaled) return "it stopped with signal " + std::to_string(status->code);
  return "it exited with status " + std::to_string(status->code);
}

}  // namespace

ChildProcessRecognizer::ChildProcessRecognizer(std::string program, std::string folder, Process process)
    : program_(std::move(program)), folder_(std::move(folder)), process_(std::move(process)) {}

ChildProcessRecognizer::~ChildProcessRecognizer() {
  std::lock_guard lock(mutex_);
  if (process_) end(*process_, true);
}

std::string ChildProcessRecognizer::end(Process& process, bool kill) {
  process.channel.reset();
  if (kill) ::kill(process.pid, SIGKILL);
  return describe(waitForChild(process.pid));
}

std::expected<ChildProcessRecognizer::Process, RecognizerError> ChildProcessRecognizer::launch(
    const std::string& program, const std::string& folder) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    return std::unexpected(RecognizerError{"The speech recognizer could not be started: " +
                                           std::string(std::strerror(errno)) + "."});
  UniqueFd ours(ends[0]);
  UniqueFd theirs(ends[1]);
  auto pid = spawnChild(program, {folder}, {.standardInput = theirs.get(), .standardOutput = theirs.get()});
  if (!pid)
    return std::unexpected(
        RecognizerError{"The speech recognizer could not be started: " + pid.error().description() + "."});
  theirs.reset();
  Process process{*pid, std::move(ours)};

  auto frame = readRecognizerFrame(process.channel.get());
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::ready) return process;
  // The runtime's words name files and parsers; they are for the log, the
  // user is told what to do.
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::failed) {
    end(process, true);
    logLine("The speech model in " + folder + " could not be loaded: " + (*frame)->payload + ".");
  } else {
    const std::string ending = end(process, !frame || *frame);
    logLine("The speech model in " + folder + " could not be loaded: the recognizer failed (" + ending + ").");
  }
  return std::unexpected(RecognizerError{std::string(modelLoadFailedText)});
}

std::expected<std::shared_ptr<ChildProcessRecognizer>, RecognizerError> ChildProcessRecognizer::start(
    std::string program, std::string folder) {
  auto process = launch(program, folder);
  if (!process) return propagate(process);
  return std::shared_ptr<ChildProcessRecognizer>(
      new ChildProcessRecognizer(std::move(program), std::move(folder), std::move(*process)));
}

std::optional<pid_t> ChildProcessRecognizer::processIdentifier() const {
  std::lock_guard lock(mutex_);
  if (!process_) return std::nullopt;
  return process_->pid;
}

std::expected<std::string, RecognizerError> ChildProcessRecognizer::recognize(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  if (!process_) {
    auto process = launch(program_, folder_);
    if (!process) return propagate(process);
    process_ = std::move(*process);
  }
  const int channel = process_->channel.get();
  auto written = writeRecognizerFrame(channel, RecognizerFrame::Kind::samples, encodeSamples(samples));
  auto frame = written ? readRecognizerFrame(channel) : propagate(written);
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::text) return std::move((*frame)->payload);
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::failed) return std::unexpected(RecognizerError{(*frame)->payload});
  const std::string ending = end(*process_, !frame || *frame);
  process_.reset();
  return std::unexpected(RecognizerError{"The speech recognizer failed (" + ending + ")."});
}

std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> ChildProcessRecognizerLoader::load(
    const std::string& folder) {
  auto recognizer = ChildProcessRecognizer::start(program_, folder);
  if (!recognizer) return propagate(recognizer);
  return *recognizer;
}

}  // namespace wf
