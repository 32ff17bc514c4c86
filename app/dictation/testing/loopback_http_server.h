#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests: each path is
// served by a route that can honour or ignore range requests, redirect,
// answer an error, drop the connection or stall part way. One connection
// per request ("Connection: close"), each on its own thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wf::test {

class LoopbackHttpServer {
 public:
  struct Route {
    std::string body = {};
    int status = 200;
    // A 302 to this path instead of the body.
    std::optional<std::string> redirectTo = std::nullopt;
    bool honoursRanges = true;
    // The first response sends this many body bytes (of the full length it
    // announced) and closes the connection.
    std::optional<std::size_t> dropAfter = std::nullopt;
    // The first response sends this many body bytes, then holds the
    // connection open until release().
    std::optional<std::size_t> stallAfter = std::nullopt;
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void route(const std::string& path, Route route);
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string address(const std::string& path = "/") const;

  // Each request as "<path>" or "<path> from <first byte>" for a range.
  std::vector<std::string> requests() const;

  // Waits until a stalling response is holding its connection; false after
  // `limit`.
  bool waitUntilStalled(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Lets every held connection close.
  void release();

 private:
  void acceptLoop();
  void serve(int connection);

  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> served_;
  std::vector<std::string> requests_;
  int stalled_ = 0;
  bool released_ = false;
  bool stopping_ = false;
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace wf::test
