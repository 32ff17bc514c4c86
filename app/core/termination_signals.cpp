/*
 * Catches termination signals and passes their numbers through a pipe to the main loop. The
 * handler finds the pipe through a process-wide descriptor, which the constructor claims and the
 * destructor gives back, and takeCaught() empties the pipe on the loop's side.
 */
#include "app/core/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace wf {

namespace {

constexpr int caughtSignals[] = {SIGINT, SIGTERM};

// The pipe's writing end, for the handler: only async-signal-safe calls.
std::atomic<int> signalWriteFd{-1};
// Entry i holds the former action of caughtSignals[i], so the two arrays must keep the same
// length.
struct sigaction previousActions[2];

extern "C" void writeSignalNumber(int signal) {
  // write() may change errno, and the interrupted code may be about to read it.
  const int savedErrno = errno;
  const int fd = signalWriteFd.load();
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe means the loop has not read the earlier ones yet, which
    // say the same thing; dropping this one loses nothing.
    [[maybe_unused]] ssize_t written = ::write(fd, &number, 1);
  }
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  int ends[2];
  // Non-blocking at both ends: the handler cannot hang on a full pipe, and takeCaught() can read
  // until nothing is left.
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for termination signals");
  readEnd_.reset(ends[0]);
  writeEnd_.reset(ends[1]);
  // The exchange succeeds only while the descriptor is -1. It comes before sigaction() so that a
  // second object throws without overwriting the saved actions.
  int expected = -1;
  if (!signalWriteFd.compare_exchange_strong(expected, writeEnd_.get()))
    throw std::logic_error("termination signals are caught by another object already");

  struct sigaction action {};
  action.sa_handler = writeSignalNumber;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
    ::sigaction(caughtSignals[i], &action, &previousActions[i]);
}

TerminationSignals::~TerminationSignals() {
  // The old handlers return first, then the descriptor is withdrawn; the pipe closes last, with
  // the members.
  for (std::size_t i = 0; i < std::size(caughtSignals); ++i)
    ::sigaction(caughtSignals[i], &previousActions[i], nullptr);
  signalWriteFd.store(-1);
}

std::vector<int> TerminationSignals::takeCaught() {
  std::vector<int> caught;
  unsigned char buffer[16];
  for (;;) {
    ssize_t count = ::read(readEnd_.get(), buffer, sizeof buffer);
    if (count > 0) {
      for (ssize_t i = 0; i < count; ++i) caught.push_back(buffer[i]);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    break;
  }
  return caught;
}

}  // namespace wf
