/*
 * Spawns a program with one pipe on its standard input and one on its standard output, and tracks
 * it until it is reaped. Output comes in through a Qt notifier or a call to lines(), both by way
 * of readAvailable(), which cuts it into lines. running(), stop() and kill() share pid_ and
 * status_: reaping the child stores its status and sets pid_ to -1, so a number the system may
 * reuse is not signalled.
 */
#include "tests/desktop/support/desktop_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace wf::test {

struct DesktopProcess::Notifier {
  std::unique_ptr<QSocketNotifier> notifier;
};

DesktopProcess::DesktopProcess(const std::string& path, const std::vector<std::string>& arguments) {
  int in[2];
  int out[2];
  // Close-on-exec keeps our ends out of the child; if it held the write end of its own input, it
  // would not see the end of input after closeInput().
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // A failed spawn leaves pid_ at -1, which started() reports; the pipes and the notifier are set
  // up all the same.
  if (posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  input_ = in[1];
  output_ = out[0];
  ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
  notifier_ = std::make_unique<Notifier>();
  notifier_->notifier = std::make_unique<QSocketNotifier>(output_, QSocketNotifier::Read);
  QObject::connect(notifier_->notifier.get(), &QSocketNotifier::activated, notifier_->notifier.get(),
                   [this] { readAvailable(); });
}

DesktopProcess::~DesktopProcess() {
  if (running()) stop();
  // The notifier goes before the descriptor it watches is closed.
  notifier_.reset();
  if (input_ >= 0) ::close(input_);
  if (output_ >= 0) ::close(output_);
}

void DesktopProcess::readAvailable() {
  char buffer[8192];
  // Reads until the pipe is empty, which shows as an error because the descriptor is non-blocking;
  // a blocking one would hang here.
  for (;;) {
    ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of output: nothing will wake us for this pipe again.
      if (n == 0 && notifier_) notifier_->notifier->setEnabled(false);
      break;
    }
    partial_.append(buffer, std::size_t(n));
  }
  // "ab\ncd" adds the line "ab" and leaves "cd" in partial_ until its newline comes.
  for (auto end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
}

const std::vector<std::string>& DesktopProcess::lines() {
  if (output_ >= 0) readAvailable();
  return lines_;
}

std::optional<std::size_t> DesktopProcess::find(const std::string& fragment, std::size_t from) {
  const auto& all = lines();
  for (std::size_t i = from; i < all.size(); ++i)
    if (all[i].find(fragment) != std::string::npos) return i;
  return std::nullopt;
}

void DesktopProcess::send(const std::string& line) {
  std::string data = line + "\n";
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(input_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= std::size_t(n);
  }
}

void DesktopProcess::closeInput() {
  if (input_ >= 0) ::close(input_);
  // Keeps the destructor from closing the same descriptor again.
  input_ = -1;
}

bool DesktopProcess::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    status_ = status;
    pid_ = -1;
    return false;
  }
  return done == 0;
}

// The result is the raw wait status: an exit code of 2 comes back as 512, a death by SIGKILL as 9.
int DesktopProcess::stop(double seconds, int signal) {
  if (!running()) return status_;
  ::kill(pid_, signal);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

void DesktopProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
  pid_ = -1;
}

}  // namespace wf::test
