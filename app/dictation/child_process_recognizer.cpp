#include "app/dictation/child_process_recognizer.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/recognizer_frame.h"
#include "platform/base/diagnostics.h"
#include "platform/child_process.h"

namespace wf {

namespace {

constexpr std::string_view stoppedText = "The speech recognizer was stopped.";

std::string describe(const std::expected<ExitStatus, SystemError>& status) {
  if (!status) return "it could not be waited for";
  if (status->kind == ExitStatus::Kind::signaled) return "it stopped with signal " + std::to_string(status->code);
  return "it exited with status " + std::to_string(status->code);
}

// Whether the child `pid` has ended, without reaping it: a child of ours
// that is no longer there to be waited for has been reaped already.
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
  return info.si_pid == pid;
}

// Sends `payload` as samples (unless there is none) and reads the child's
// answer. A stop requested meanwhile kills the child, which ends a write
// blocked on a child that reads nothing and a read of a child that answers
// nothing alike. The child is reaped only after this returns, so the kill
// never reaches another process that took over its id.
[[nodiscard]] std::expected<std::optional<RecognizerFrame>, SystemError> exchange(pid_t pid, int channel,
                                                                                  const std::string* payload,
                                                                                  std::stop_token stop) {
  std::stop_callback killOnStop(stop, [pid] { ::kill(pid, SIGKILL); });
  if (payload) {
    if (auto written = writeRecognizerFrame(channel, RecognizerFrame::Kind::samples, *payload); !written)
      return propagate(written);
  }
  return readRecognizerFrame(channel);
}

}  // namespace

ChildProcessRecognizer::ChildProcessRecognizer(std::string program, std::string folder, Process process)
    : program_(std::move(program)), folder_(std::move(folder)), process_(std::move(process)) {
  runningPid_ = process_->pid;
}

ChildProcessRecognizer::~ChildProcessRecognizer() {
  std::lock_guard lock(mutex_);
  if (process_) end(*process_);
}

std::string ChildProcessRecognizer::end(Process& process) {
  process.channel.reset();
  ::kill(process.pid, SIGKILL);
  return describe(waitForChild(process.pid));
}

std::expected<ChildProcessRecognizer::Process, RecognizerError> ChildProcessRecognizer::launch(
    const std::string& program, const std::string& folder, std::stop_token stop) {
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

  auto frame = exchange(process.pid, process.channel.get(), nullptr, stop);
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::ready) return process;
  const std::string ending = end(process);
  if (stop.stop_requested()) return std::unexpected(RecognizerError{std::string(stoppedText)});
  // The runtime's words name files and parsers; they are for the log, the
  // user is told what to do.
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::failed) {
    logLine("The speech model in " + folder + " could not be loaded: " + (*frame)->payload + ".");
  } else {
    logLine("The speech model in " + folder + " could not be loaded: the recognizer failed (" + ending + ").");
  }
  return std::unexpected(RecognizerError{std::string(modelLoadFailedText)});
}

std::expected<std::shared_ptr<ChildProcessRecognizer>, RecognizerError> ChildProcessRecognizer::start(
    std::string program, std::string folder, std::stop_token stop) {
  auto process = launch(program, folder, stop);
  if (!process) return propagate(process);
  return std::shared_ptr<ChildProcessRecognizer>(
      new ChildProcessRecognizer(std::move(program), std::move(folder), std::move(*process)));
}

std::optional<pid_t> ChildProcessRecognizer::processIdentifier() const {
  const pid_t pid = runningPid_.load();
  if (pid < 0 || hasEnded(pid)) return std::nullopt;
  return pid;
}

std::expected<std::string, RecognizerError> ChildProcessRecognizer::recognize(std::span<const float> samples,
                                                                              std::stop_token stop,
                                                                              const Starts& starts) {
  std::lock_guard lock(mutex_);
  // A child that died between recordings (the out-of-memory killer ends the
  // largest process, which this is) is replaced before the recording is
  // sent, not found dead by it.
  if (process_ && hasEnded(process_->pid)) {
    runningPid_ = -1;
    logLine("The speech recognizer had ended (" + end(*process_) + "); a new one loads the model.");
    process_.reset();
  }
  if (starts) starts(!process_);
  if (!process_) {
    auto process = launch(program_, folder_, stop);
    if (!process) return propagate(process);
    process_ = std::move(*process);
    runningPid_ = process_->pid;
  }
  const std::string payload = encodeSamples(samples);
  auto frame = exchange(process_->pid, process_->channel.get(), &payload, stop);
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::text) return std::move((*frame)->payload);
  if (frame && *frame && (*frame)->kind == RecognizerFrame::Kind::failed)
    return std::unexpected(RecognizerError{(*frame)->payload});
  runningPid_ = -1;
  const std::string ending = end(*process_);
  process_.reset();
  if (stop.stop_requested()) return std::unexpected(RecognizerError{std::string(stoppedText)});
  return std::unexpected(RecognizerError{"The speech recognizer failed (" + ending + ")."});
}

std::expected<std::shared_ptr<SpeechRecognizer>, RecognizerError> ChildProcessRecognizerLoader::load(
    const std::string& folder, std::stop_token stop) {
  auto recognizer = ChildProcessRecognizer::start(program_, folder, stop);
  if (!recognizer) return propagate(recognizer);
  return *recognizer;
}

}  // namespace wf
