#pragma once
// The application's end of the relay protocol: a Unix-domain socket that
// takes relay connections, checks that each peer runs as our own user, reads
// one request to the end of the stream, hands the bytes to the handler and
// writes its reply back. It knows nothing of tools or JSON.
//
// One thread serves. It waits in poll() on the listening socket, a wake-up
// descriptor and every open connection, and reads and writes them without
// blocking, so a slow or silent client never holds up another one. The
// handler is called on that thread, one request at a time, in the order the
// requests are complete. Each connection has one deadline counted from its
// accept (reading, handling and writing together), and within it each read
// or write may wait only so long: past either it is closed without a reply.
// The handler reaches application state only through MainQueue::sync; the
// thread carries its own stop token as the job stop token, so stop() (on the
// main thread) releases a handler blocked in such a hop instead of waiting
// for the main thread it is running on.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/bridge/mcp_socket_error.h"
#include "platform/base/files.h"
#include "shared/relay/socket_io.h"

namespace wf {

class MCPSocketServer final {
 public:
  // Takes the request's bytes (possibly none) and gives the whole reply;
  // an empty reply writes nothing. May take as long as it needs: the next
  // connection waits.
  using Handler = std::function<std::string(std::string request)>;
  // The effective user id of the process at the other end of a connected
  // socket; none when it cannot be known.
  using PeerUidProbe = std::function<std::optional<uid_t>(int fd)>;
  // Accepts one pending connection on the non-blocking listening socket:
  // the new descriptor (blocking, close-on-exec), or -1 with errno set.
  using AcceptCall = std::function<int(int listenFd)>;

  // Seconds on a monotonic clock.
  using SteadyClock = std::function<double()>;

  struct Options {
    // How long one read or write may wait for the peer.
    double ioTimeoutSeconds = 10;
    // How long a connection may take from its accept to its last byte.
    double connectionDeadlineSeconds = 10;
    PeerUidProbe peerUid = peerUidFromKernel;
    AcceptCall accept = acceptPending;
    // The pause after accept failed for want of descriptors or memory: the
    // pending connection keeps the socket readable, so without it the
    // thread would spin until the shortage ends.
    std::chrono::milliseconds acceptBackoff{100};
    // Spends such a pause in place of the serving thread's own wait (which
    // stop() cuts short and during which open connections are still
    // served). Tests put a recorder here to see each pause without spending it.
    std::function<void(std::chrono::milliseconds)> backOff;
    SteadyClock steadySeconds = steadyClockSeconds;
  };

  static constexpr std::string_view queueLabel = "com.wrenfold.mcp";
  static constexpr std::size_t requestLimit = relayRequestLimit;
  static constexpr int listenBacklog = 16;
  // Connections open at once; more wait in the listening socket's backlog.
  static constexpr std::size_t openConnectionLimit = 16;

  // Touches no file.
  MCPSocketServer(std::string path, Handler handle);
  MCPSocketServer(std::string path, Handler handle, Options options);
  // A running server stops as stop() would.
  ~MCPSocketServer();
  MCPSocketServer(const MCPSocketServer&) = delete;
  MCPSocketServer& operator=(const MCPSocketServer&) = delete;

  // Makes the folder that holds the socket private to us, removes a stale
  // socket file (one that refuses connections; a live one is never taken
  // over), binds, sets the file to 0600, listens and starts serving. On
  // failure nothing is left listening. Main thread.
  std::expected<void, MCPSocketError> start();

  // Stops serving: releases a handler blocked in a main-queue hop, wakes
  // the serving thread and waits for it, closes every connection and the
  // listening socket, then removes the file at `path` (also when the server
  // never started), unless it is another server's live socket. Main thread;
  // harmless when repeated.
  void stop();

  const std::string& path() const { return path_; }
  bool isRunning() const { return thread_.joinable(); }

  // SO_PEERCRED: the credentials the peer had when it connected.
  static std::optional<uid_t> peerUidFromKernel(int fd);
  // accept4 without the peer's address.
  static int acceptPending(int listenFd);
  static double steadyClockSeconds();

 private:
  struct Connection;

  void serveLoop(std::stop_token token);
  // Takes every pending connection there is room for; false when accepting
  // should pause (a shortage of descriptors or memory).
  bool acceptPendingConnections(std::vector<Connection>& open, double now);
  // Reads or writes what the connection allows now; false when it is done
  // with (answered, refused or failed).
  bool advance(Connection& connection, double now);
  // Hands a complete request to the handler; false when there is nothing to
  // write back.
  bool answer(Connection& connection, double now);
  bool isStopping() const { return stopping_.load(); }

  const std::string path_;
  const Handler handle_;
  const Options options_;

  UniqueFd listener_;
  UniqueFd wake_;
  // The socket file this server bound, so stop() knows it for its own.
  std::optional<std::pair<dev_t, ino_t>> boundFile_;

  std::atomic<bool> stopping_{false};

  std::jthread thread_;
};

}  // namespace wf
