#pragma once
// The running instance's end of the launch channel: a private Unix socket
// (mode 0600, in a folder only we can enter, peers of another user refused)
// through which a second launch hands over its request. Each request is
// delivered on the main thread; the second launch is answered once it was,
// so it knows the running instance took it.
//
// The listener starts before the application's state exists, so no second
// launch finds the lock taken and nobody listening: requests that arrive
// before a receiver is set wait, and are delivered in order when it is.
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "app/bridge/mcp_socket_error.h"
#include "app/bridge/mcp_socket_server.h"
#include "app/core/launch_request.h"
#include "platform/main_queue.h"

namespace wf {

class LaunchRequestListener {
 public:
  using Receiver = std::function<void(const LaunchRequest&)>;

  // The answer to a request that was delivered.
  static constexpr std::string_view deliveredReply = "ok\n";

  LaunchRequestListener(std::string socketPath, MainQueue& mainQueue);
  // Stops, removing the socket file.
  ~LaunchRequestListener();
  LaunchRequestListener(const LaunchRequestListener&) = delete;
  LaunchRequestListener& operator=(const LaunchRequestListener&) = delete;

  // Binds and listens (a socket file left by a dead instance is replaced).
  // Main thread.
  std::expected<void, MCPSocketError> start();
  // Stops listening and removes the socket file. Main thread.
  void stop();

  // Main thread. Requests that arrived earlier are delivered at once.
  void setReceiver(Receiver receiver);

  const std::string& socketPath() const { return server_.path(); }

 private:
  // On the listener's thread: decodes, hops to the main thread, answers.
  std::string handle(const std::string& bytes);
  void deliver(const LaunchRequest& request);

  MainQueue& mainQueue_;
  // Main thread only.
  Receiver receiver_;
  std::vector<LaunchRequest> waiting_;
  MCPSocketServer server_;
};

}  // namespace wf
