/*
 * Carries requests from the socket server's handler to the receiver on the main queue, keeping
 * them until one is set.
 */
#include "app/core/launch_request_listener.h"

namespace wf {

LaunchRequestListener::LaunchRequestListener(std::string socketPath, MainQueue& mainQueue)
    : mainQueue_(mainQueue),
      server_(std::move(socketPath), [this](std::string request) { return handle(request); }) {}

LaunchRequestListener::~LaunchRequestListener() { stop(); }

std::expected<void, MCPSocketError> LaunchRequestListener::start() { return server_.start(); }

void LaunchRequestListener::stop() { server_.stop(); }

std::string LaunchRequestListener::handle(const std::string& bytes) {
  auto request = LaunchRequest::decode(bytes);
  if (!request) return {};
  // Abandoned only while the application shuts down; the second launch then
  // gets no answer.
  if (!mainQueue_.sync([&] { deliver(*request); })) return {};
  // Also sent for a request that deliver only put in waiting_.
  return std::string(deliveredReply);
}

// Runs through mainQueue_.sync, so receiver_ and waiting_ need no lock.
void LaunchRequestListener::deliver(const LaunchRequest& request) {
  if (receiver_)
    receiver_(request);
  else
    waiting_.push_back(request);
}

void LaunchRequestListener::setReceiver(Receiver receiver) {
  receiver_ = std::move(receiver);
  // Taken out before the loop, so each waiting request is handed over once and a later call finds
  // none.
  auto waiting = std::exchange(waiting_, {});
  if (receiver_)
    for (const auto& request : waiting) receiver_(request);
}

}  // namespace wf
