#include "app/bridge/mcp_socket_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  {
    std::lock_guard lock(connectionMutex_);
    stopping_ = false;
  }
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
    // The connection first, so nothing more is read from it or written to
    // it; then the token, so a handler waiting in a main-queue hop gives up,
    // which is what lets the main thread wait for the serving thread below.
    {
      std::lock_guard lock(connectionMutex_);
      stopping_ = true;
      if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
    }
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

void MCPSocketServer::serveLoop(std::stop_token token) {
  // The kernel keeps at most 15 bytes of a thread's name.
  std::string name(queueLabel.substr(0, 15));
  ::pthread_setname_np(::pthread_self(), name.c_str());
  JobStopTokenScope scope(token);

  while (!token.stop_requested()) {
    pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    int ready = ::poll(watched, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      pause(options_.acceptBackoff);
      continue;
    }
    if (watched[1].revents != 0) break;
    if (watched[0].revents != 0) serve(token);
  }
}

void MCPSocketServer::serve(const std::stop_token& token) {
  while (!token.stop_requested()) {
    int fd = options_.accept(listener_.get());
    if (fd < 0) {
      int code = errno;
      if (code == EINTR) continue;
      if (isResourceShortage(code)) pause(options_.acceptBackoff);
      // Nothing pending, or a failure: back to waiting.
      return;
    }
    serveConnection(UniqueFd(fd));
  }
}

void MCPSocketServer::serveConnection(UniqueFd connection) {
  {
    std::lock_guard lock(connectionMutex_);
    if (stopping_) return;
    connection_ = connection.get();
  }
  struct Unregister {
    MCPSocketServer* server;
    ~Unregister() {
      std::lock_guard lock(server->connectionMutex_);
      server->connection_ = -1;
    }
  } unregister{this};

  applySocketTimeouts(connection.get(), options_.ioTimeoutSeconds);

  auto peer = options_.peerUid(connection.get());
  if (!peer || *peer != ::geteuid()) return;

  auto request = readToEnd(connection.get(), requestLimit);
  if (!request) return;
  // stop() ends a blocked read as if the stream had ended: that is no request.
  if (isStopping()) return;

  std::string reply;
  try {
    reply = handle_(std::move(*request));
  } catch (...) {
    logLine("MCP request handler failed");
    return;
  }
  if (isStopping()) return;
  (void)writeAll(connection.get(), reply);
}

bool MCPSocketServer::isStopping() {
  std::lock_guard lock(connectionMutex_);
  return stopping_;
}

void MCPSocketServer::pause(std::chrono::milliseconds duration) {
  pollfd watched{wake_.get(), POLLIN, 0};
  (void)::poll(&watched, 1, static_cast<int>(duration.count()));
}

}  // namespace wf
