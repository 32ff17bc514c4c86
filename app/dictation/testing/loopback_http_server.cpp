/*
 * Serves canned HTTP responses from an accept thread that starts one worker thread per connection.
 * A worker reads the request head, logs it, copies the matching route under the mutex and then
 * sends without holding it. The one mutex guards the routes, the log, the counters and the flags,
 * and the condition variable carries both the news that a response has stalled and the release
 * that ends it. The destructor releases stalled workers before it joins them.
 */
#include "app/dictation/testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace wf::test {

namespace {

void sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a client that has hung up into an error return; otherwise SIGPIPE would
    // end the test process.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the kernel picks a free one, and getsockname has to read it
  // back before address() can name it.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
    throw std::runtime_error("the loopback server cannot listen");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. The flags free stalled workers and turn away late connections, and the
// shutdown wakes the blocked accept. Once the acceptor is joined, nothing adds to workers_, so the
// listener can be closed and the workers joined without the lock.
LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    released_ = true;
  }
  changed_.notify_all();
  ::shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  ::close(listener_);
  for (auto& worker : workers_) worker.join();
}

void LoopbackHttpServer::route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string LoopbackHttpServer::address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LoopbackHttpServer::waitUntilStalled(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // stalled_ only counts up, so this returns true at once for a stall that began before the call.
  return changed_.wait_for(lock, limit, [this] { return stalled_ > 0; });
}

void LoopbackHttpServer::release() {
  {
    std::lock_guard lock(mutex_);
    // Stays set, so a response that reaches its stall after this does not wait either.
    released_ = true;
  }
  changed_.notify_all();
}

void LoopbackHttpServer::acceptLoop() {
  for (;;) {
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(connection);
      return;
    }
    workers_.emplace_back([this, connection] {
      serve(connection);
      ::close(connection);
    });
  }
}

void LoopbackHttpServer::serve(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const auto pathStart = request.find(' ') + 1;
  // For "GET /a HTTP/1.1" the path starts at 4 and the next space is at 6, which gives "/a".
  const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  std::optional<std::size_t> rangeStart;
  // 13 is the length of the searched text. The number parser stops at the dash, so "bytes=100-"
  // gives 100, and an end position is ignored.
  if (auto range = request.find("Range: bytes="); range != std::string::npos)
    rangeStart = std::stoull(request.substr(range + 13));

  Route route;
  int servedBefore = 0;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(rangeStart ? path + " from " + std::to_string(*rangeStart) : path);
    auto found = routes_.find(path);
    if (found == routes_.end()) {
      route.status = 404;
    } else {
      route = found->second;
    }
    // Reads the count before raising it, so the first request for a path sees 0. Redirected and
    // failed requests count too.
    servedBefore = served_[path]++;
  }

  if (route.redirectTo) {
    sendAll(connection, "HTTP/1.1 302 Found\r\nLocation: " + *route.redirectTo +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  if (route.status != 200) {
    sendAll(connection, "HTTP/1.1 " + std::to_string(route.status) +
                            " Failed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  std::string body = route.body;
  std::string head;
  if (rangeStart && route.honoursRanges) {
    // With a 10-byte body, a start of 10 gets a 416, while a start of 4 gets "bytes 4-9/10" and
    // the last 6 bytes.
    if (*rangeStart >= body.size()) {
      sendAll(connection, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    head = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(*rangeStart) + "-" +
           std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n";
    body = body.substr(*rangeStart);
  } else {
    head = "HTTP/1.1 200 OK\r\n";
  }
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";

  const bool first = servedBefore == 0;
  if (first && route.dropAfter) {
    // The head already announced the full length, so the client can tell that the body was cut
    // short.
    sendAll(connection, head + body.substr(0, *route.dropAfter));
    return;
  }
  if (first && route.stallAfter) {
    sendAll(connection, head + body.substr(0, *route.stallAfter));
    std::unique_lock lock(mutex_);
    ++stalled_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return;
  }
  sendAll(connection, head + body);
}

}  // namespace wf::test
