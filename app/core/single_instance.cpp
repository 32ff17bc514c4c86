/*
 * Decides whether a launch becomes the running instance or passes its request to the one already
 * there. claim() alternates between trying the lock and one handOver() through the socket until
 * one succeeds, a failure is final or time runs out. A single deadline, fixed at the start, is
 * shared by the tries, the pauses between them and each socket wait. Lock and socket only work
 * together when all launches arrive at the same folder.
 */
#include "app/core/single_instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "app/core/launch_request_listener.h"
#include "platform/base/files.h"
#include "shared/relay/socket_io.h"

namespace wf {

namespace {

// The answer is "ok\n"; anything longer is not it.
constexpr std::size_t replyLimit = 64;

// Waits for `events` on `fd` until `deadline`; false when it passed first.
bool waitUntil(int fd, short events, double deadline, const SingleInstance::Options& options) {
  // The remaining time is worked out anew each round, so interrupted waits cannot stretch the
  // deadline. A result of 0 only leads back to the clock. Readiness may also mean an error or
  // hang-up, which the caller learns from its next socket call.
  for (;;) {
    const double remaining = deadline - options.steadySeconds();
    if (remaining <= 0) return false;
    pollfd watched{fd, events, 0};
    const int ready = options.wait(&watched, 1, remaining);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

std::string SingleInstance::ClaimError::description() const {
  switch (kind) {
    case Kind::lockUnusable:
      return std::string("The instance lock cannot be used: ") + std::strerror(code);
    case Kind::noAnswer:
      return "Wrenfold is already running but did not answer within " + std::to_string(std::lround(seconds)) +
             " seconds; giving up.";
  }
  // Reached only by a value outside the enum; without a default case the compiler can warn when a
  // new kind is not handled above.
  return {};
}

double SingleInstance::steadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Keeps poll()'s results, which waitUntil relies on: positive when ready, 0 when time ran out, -1
// with errno set.
int SingleInstance::pollWait(pollfd* fds, nfds_t count, double seconds) {
  return ::poll(fds, count, pollMilliseconds(seconds));
}

std::expected<std::string, SystemError> SingleInstance::folder(const Paths& paths) {
  // A runtime directory that cannot be made private is passed over without an error; only a
  // failure of the configuration folder is reported.
  if (const auto& runtime = paths.runtimeDirectory()) {
    if (ensurePrivateFolder(*runtime)) return *runtime;
  }
  std::string configFolder = paths.configHome() + "/wrenfold";
  if (auto made = ensurePrivateFolder(configFolder); !made) return propagate(made);
  return configFolder;
}

SingleInstance::Handover SingleInstance::handOver(const std::string& socketPath, const LaunchRequest& request,
                                                  double timeoutSeconds) {
  // Default options supply the clock, and the same object goes along so that the deadline is read
  // on the clock it was made with.
  Options options;
  return handOver(socketPath, request, options.steadySeconds() + timeoutSeconds, options);
}

SingleInstance::Handover SingleInstance::handOver(const std::string& socketPath, const LaunchRequest& request,
                                                  double deadline, const Options& options) {
  auto address = UnixSocketAddress::forPath(socketPath);
  if (!address) return Handover::notTaken;
  // Non-blocking throughout: a blocking connect waits for as long as the
  // running instance's backlog stays full, and a blocking read for as long
  // as it stays silent.
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return Handover::notTaken;
  if (address->connect(socket.get()) != 0) {
    // A full backlog (EAGAIN) or nobody listening: tried again later.
    if (errno != EINPROGRESS) return Handover::notTaken;
    if (!waitUntil(socket.get(), POLLOUT, deadline, options)) return Handover::timedOut;
    // Writable only means that the connection attempt has ended; SO_ERROR tells whether it
    // succeeded.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      return Handover::notTaken;
  }

  const std::string bytes = request.encode();
  for (std::size_t sent = 0; sent < bytes.size();) {
    // MSG_NOSIGNAL turns a channel closed by the other side into an EPIPE error, handled as
    // notTaken, where SIGPIPE would by default end the process.
    const ssize_t n = ::send(socket.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitUntil(socket.get(), POLLOUT, deadline, options)) return Handover::timedOut;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return Handover::notTaken;
    }
  }
  ::shutdown(socket.get(), SHUT_WR);

  // The half-close above marks the end of the request. The answer may come in pieces, so it is
  // gathered until the other side closes and compared only then; closing without a word gives
  // notTaken.
  std::string reply;
  // One byte more than the limit, so a single read can already show that the answer is too long.
  char buffer[replyLimit + 1];
  for (;;) {
    const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
    if (n > 0) {
      reply.append(buffer, static_cast<std::size_t>(n));
      if (reply.size() > replyLimit) return Handover::notTaken;
    } else if (n == 0) {
      break;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!waitUntil(socket.get(), POLLIN, deadline, options)) return Handover::timedOut;
    } else if (errno != EINTR) {
      return Handover::notTaken;
    }
  }
  return reply == LaunchRequestListener::deliveredReply ? Handover::delivered : Handover::notTaken;
}

std::expected<std::optional<InstanceLock>, SingleInstance::ClaimError> SingleInstance::claim(
    const std::string& folder, const LaunchRequest& request, const Options& options) {
  const double deadline = options.steadySeconds() + options.timeoutSeconds;
  const ClaimError noAnswer{.kind = ClaimError::Kind::noAnswer, .code = ETIMEDOUT, .seconds = options.timeoutSeconds};
  for (;;) {
    // The lock is tried again in every round, so a launch that was waiting takes over once the
    // running instance has quit.
    auto taken = InstanceLock::tryTake(lockFile(folder));
    if (!taken) return std::unexpected(ClaimError{.kind = ClaimError::Kind::lockUnusable, .code = taken.error().code});
    // The caller now owns the lock and has to keep it for as long as it is the instance.
    if (*taken) return std::move(*taken);
    switch (handOver(socketFile(folder), request, deadline, options)) {
      case Handover::delivered:
        // No lock and no error: the request was delivered and this launch has nothing left to do.
        return std::nullopt;
      case Handover::timedOut:
        return std::unexpected(noAnswer);
      case Handover::notTaken:
        break;
    }
    // The running instance is between taking the lock and listening, is
    // quitting, or has every slot busy: its lock or its socket changes soon.
    const double remaining = deadline - options.steadySeconds();
    if (remaining <= 0) return std::unexpected(noAnswer);
    // The pause never outlasts the deadline: with 0.02 s left it is 0.02 and not 0.05. Its result
    // does not matter, since waking early only brings the next try forward.
    options.wait(nullptr, 0, std::min(options.retryInterval, remaining));
  }
}

}  // namespace wf
