#include "app/bridge/mcp_socket_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/base/file_path.h"
#include "platform/serial_queue.h"
#include "shared/relay/socket_io.h"

namespace wf {
namespace {

// Whether the socket file at `path` refuses connections: a listener that
// died without removing its file. Anything else (a live listener, one whose
// backlog is full, a file we may not reach) counts as in use.
bool isStaleSocket(const std::string& path) {
  auto address = UnixSocketAddress::forPath(path);
  if (!address) return false;
  UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!probe) return false;
  return address->connect(probe.get()) != 0 && errno == ECONNREFUSED;
}

bool isResourceShortage(int code) { return code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM; }

}  // namespace

MCPSocketServer::MCPSocketServer(std::string path, Handler handle)
    : MCPSocketServer(std::move(path), std::move(handle), Options{}) {}

MCPSocketServer::MCPSocketServer(std::string path, Handler handle, Options options)
    : path_(std::move(path)), handle_(std::move(handle)), options_(std::move(options)) {}

MCPSocketServer::~MCPSocketServer() {
  if (isRunning()) stop();
}

std::optional<uid_t> MCPSocketServer::peerUidFromKernel(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

double MCPSocketServer::steadyClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int MCPSocketServer::acceptPending(int listenFd) {
  // Linux does not pass the listener's O_NONBLOCK on to the new socket, so
  // it is blocking as it comes.
  return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

std::expected<void, MCPSocketError> MCPSocketServer::start() {
  if (isRunning()) return std::unexpected(MCPSocketError::system(EALREADY));

  // The folder is ours alone: whoever can enter it could reach the socket
  // before its mode is tightened, or swap it for a link.
  if (std::string folder = parentFolder(path_); folder != ".") {
    if (auto made = ensurePrivateFolder(folder); !made)
      return std::unexpected(MCPSocketError::system(made.error().code));
  }

  struct stat existing;
  if (::lstat(path_.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode) && isStaleSocket(path_)) {
    ::unlink(path_.c_str());
  }

  UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener) return std::unexpected(MCPSocketError::system(errno));

  auto address = UnixSocketAddress::forPath(path_);
  if (!address) {
    if (address.error() == ENAMETOOLONG) return std::unexpected(MCPSocketError::pathTooLong());
    return std::unexpected(MCPSocketError::system(address.error()));
  }

  // A failed bind keeps the file: it belongs to whoever made it.
  if (address->bind(listener.get()) != 0) return std::unexpected(MCPSocketError::system(errno));

  auto abandon = [&](int code) {
    listener.reset();
    ::unlink(path_.c_str());
    return std::unexpected(MCPSocketError::system(code));
  };
  if (::chmod(path_.c_str(), 0600) != 0) return abandon(errno);
  if (::listen(listener.get(), listenBacklog) != 0) return abandon(errno);
  if (::fcntl(listener.get(), F_SETFL, O_NONBLOCK) != 0) return abandon(errno);

  struct stat bound;
  if (::lstat(path_.c_str(), &bound) != 0) return abandon(errno);
  UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) return abandon(errno);

  listener_ = std::move(listener);
  wake_ = std::move(wake);
  boundFile_ = std::pair{bound.st_dev, bound.st_ino};
  stopping_ = false;
  try {
    thread_ = std::jthread([this](std::stop_token token) { serveLoop(std::move(token)); });
  } catch (const std::system_error& error) {
    listener_.reset();
    wake_.reset();
    boundFile_.reset();
    ::unlink(path_.c_str());
    return std::unexpected(MCPSocketError::system(error.code().value()));
  }
  return {};
}

void MCPSocketServer::stop() {
  if (thread_.joinable()) {
    // The flag first, so nothing more is read or written; then the token,
    // so a handler waiting in a main-queue hop gives up, which is what lets
    // the main thread wait for the serving thread below.
    stopping_ = true;
    thread_.request_stop();
    const std::uint64_t one = 1;
    (void)!::write(wake_.get(), &one, sizeof one);
    thread_.join();
  }
  listener_.reset();
  wake_.reset();

  struct stat existing;
  if (::lstat(path_.c_str(), &existing) == 0) {
    bool ours = boundFile_ && boundFile_->first == existing.st_dev && boundFile_->second == existing.st_ino;
    if (ours || !S_ISSOCK(existing.st_mode) || isStaleSocket(path_)) ::unlink(path_.c_str());
  }
  boundFile_.reset();
}

// One accepted connection: its request while it is read, then its reply
// while it is written.
struct MCPSocketServer::Connection {
  UniqueFd fd;
  // By the steady clock: when it must be done, and when it last moved.
  double deadline = 0;
  double lastProgress = 0;
  bool writing = false;
  std::string bytes;
  std::size_t written = 0;
};

void MCPSocketServer::serveLoop(std::stop_token token) {
  // The kernel keeps at most 15 bytes of a thread's name.
  std::string name(queueLabel.substr(0, 15));
  ::pthread_setname_np(::pthread_self(), name.c_str());
  JobStopTokenScope scope(token);

  std::vector<Connection> open;
  std::vector<pollfd> watched;
  double acceptPausedUntil = 0;
  while (!token.stop_requested() && !isStopping()) {
    double now = options_.steadySeconds();
    // Past its deadline, or silent for too long: closed without a reply.
    std::erase_if(open, [&](const Connection& c) {
      return now >= c.deadline || now - c.lastProgress >= options_.ioTimeoutSeconds;
    });

    const bool accepting = open.size() < openConnectionLimit && now >= acceptPausedUntil;
    watched.clear();
    watched.push_back({wake_.get(), POLLIN, 0});
    watched.push_back({accepting ? listener_.get() : -1, POLLIN, 0});
    double wait = -1;
    if (!accepting && now < acceptPausedUntil) wait = acceptPausedUntil - now;
    for (const Connection& c : open) {
      watched.push_back({c.fd.get(), static_cast<short>(c.writing ? POLLOUT : POLLIN), 0});
      double until = std::min(c.deadline - now, c.lastProgress + options_.ioTimeoutSeconds - now);
      wait = wait < 0 ? until : std::min(wait, until);
    }

    int ready = ::poll(watched.data(), watched.size(), wait < 0 ? -1 : pollMilliseconds(wait));
    if (ready < 0) {
      if (errno == EINTR) continue;
      // Not expected with valid descriptors; pause rather than spin.
      pollfd wake{wake_.get(), POLLIN, 0};
      (void)::poll(&wake, 1, static_cast<int>(options_.acceptBackoff.count()));
      continue;
    }
    if (watched[0].revents != 0) break;
    now = options_.steadySeconds();

    // Connections first, in the order they were accepted: a request that is
    // complete is answered before newcomers are taken.
    std::size_t index = 2;
    std::erase_if(open, [&](Connection& c) {
      const short events = watched[index++].revents;
      if (events == 0) return false;
      return !advance(c, now);
    });
    if (accepting && watched[1].revents != 0 && !acceptPendingConnections(open, now)) {
      if (options_.backOff) {
        options_.backOff(options_.acceptBackoff);
      } else {
        acceptPausedUntil = options_.steadySeconds() + std::chrono::duration<double>(options_.acceptBackoff).count();
      }
    }
  }
}

bool MCPSocketServer::acceptPendingConnections(std::vector<Connection>& open, double now) {
  while (open.size() < openConnectionLimit && !isStopping()) {
    int fd = options_.accept(listener_.get());
    if (fd < 0) {
      int code = errno;
      if (code == EINTR) continue;
      // Nothing pending, or a failure: back to waiting.
      return !isResourceShortage(code);
    }
    UniqueFd connection(fd);
    auto peer = options_.peerUid(connection.get());
    if (!peer || *peer != ::geteuid()) continue;
    int flags = ::fcntl(connection.get(), F_GETFL);
    if (flags < 0 || ::fcntl(connection.get(), F_SETFL, flags | O_NONBLOCK) != 0) continue;
    open.push_back(Connection{.fd = std::move(connection),
                              .deadline = now + options_.connectionDeadlineSeconds,
                              .lastProgress = now,
                              .writing = false,
                              .bytes = {},
                              .written = 0});
    // Most requests are complete by the time they are accepted.
    if (!advance(open.back(), now)) open.pop_back();
  }
  return true;
}

bool MCPSocketServer::advance(Connection& connection, double now) {
  if (isStopping()) return false;
  if (connection.writing) {
    while (connection.written < connection.bytes.size()) {
      ssize_t n = ::send(connection.fd.get(), connection.bytes.data() + connection.written,
                         connection.bytes.size() - connection.written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      // A reply that cannot be written is given up; the connection closes.
      if (n <= 0) return false;
      connection.written += static_cast<std::size_t>(n);
      connection.lastProgress = now;
    }
    return false;
  }

  char buffer[socketReadBufferSize];
  for (;;) {
    ssize_t n = ::read(connection.fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0) return false;
    if (n == 0) return answer(connection, now);
    // Over the limit: dropped at the first read that passes it.
    if (connection.bytes.size() + static_cast<std::size_t>(n) > requestLimit) return false;
    connection.bytes.append(buffer, static_cast<std::size_t>(n));
    connection.lastProgress = now;
  }
}

bool MCPSocketServer::answer(Connection& connection, double now) {
  std::string reply;
  try {
    reply = handle_(std::move(connection.bytes));
  } catch (...) {
    logLine("MCP request handler failed");
    return false;
  }
  if (isStopping() || reply.empty()) return false;
  connection.writing = true;
  connection.bytes = std::move(reply);
  connection.written = 0;
  // One try at once, whatever time the handler took: a reply usually fits
  // the socket's buffer whole. Whatever is left must go before the deadline.
  now = options_.steadySeconds();
  connection.lastProgress = now;
  return advance(connection, now);
}

}  // namespace wf
