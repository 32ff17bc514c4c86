/*
 * Turns a signal into an ordinary event of the loop: the constructor opens a pipe, publishes its
 * write end at file scope and installs the handlers last, and the destructor takes this down
 * handlers first.
 */
#include "platform/linux/quit_on_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>

namespace wf {
namespace {

int writeEnd = -1;
std::atomic<int> received{0};
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onSignal(int signal) {
  received.store(signal);
  // The next one is not caught: a stuck quit can still be interrupted.
  ::signal(signal, SIG_DFL);
  const char byte = static_cast<char>(signal);
  // The pipe is non-blocking, so a full one drops the byte rather than stall the handler; the
  // bytes already waiting in it still wake the loop.
  [[maybe_unused]] auto written = ::write(writeEnd, &byte, 1);
}

}  // namespace

struct QuitOnSignals::State {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
};

QuitOnSignals::QuitOnSignals() : state_(std::make_unique<State>()) {
  // Without a pipe no handler is installed, and the signals keep the effect they had.
  if (::pipe2(state_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeEnd = state_->pipe[1];
  state_->notifier = std::make_unique<QSocketNotifier>(state_->pipe[0], QSocketNotifier::Read);
  QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, state_->notifier.get(), [this] {
    char buffer[16];
    while (::read(state_->pipe[0], buffer, sizeof buffer) > 0) {
    }
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : handledSignals) ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
  for (int signal : handledSignals) ::signal(signal, SIG_DFL);
  state_->notifier.reset();
  writeEnd = -1;
  for (int fd : state_->pipe)
    if (fd >= 0) ::close(fd);
}

int QuitOnSignals::receivedSignal() const { return received.load(); }

}  // namespace wf
