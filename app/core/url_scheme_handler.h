#pragma once
// Answers addresses of the application's own scheme: an address given on
// the command line, or passed on by a second launch, becomes a route that
// runs on a later turn of the main queue. Anything that names no route is
// ignored without a message.
//
// Main thread only.
#include <memory>
#include <string_view>

#include "app/core/app_route.h"
#include "platform/base/lifetime.h"
#include "platform/main_queue.h"

namespace wf {

class AppState;

class URLSchemeHandler {
 public:
  URLSchemeHandler(AppState& state, MainQueue& mainQueue) : state_(state), mainQueue_(mainQueue) {}
  URLSchemeHandler(const URLSchemeHandler&) = delete;
  URLSchemeHandler& operator=(const URLSchemeHandler&) = delete;

  // Queues the route the address names; returns at once.
  void handleURL(std::string_view address);

  // notebook: the notebook window. settings: the settings window on its
  // General section, the application brought to the front even when no
  // window could open.
  void openRoute(AppRoute route);

 private:
  AppState& state_;
  MainQueue& mainQueue_;
  // What queued routes hold weakly.
  Lifetime lifetime_;
};

}  // namespace wf
