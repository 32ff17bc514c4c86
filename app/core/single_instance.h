#pragma once
// One running instance per user: the first launch takes the instance lock
// and listens on the launch channel; a later launch finds the lock taken,
// hands its request to the running instance over the channel and ends.
//
// Both files live in one private folder: $XDG_RUNTIME_DIR when the session
// has one we can use, else the application's configuration folder.
#include <expected>
#include <optional>
#include <string>

#include "app/core/instance_lock.h"
#include "app/core/launch_request.h"
#include "platform/base/error.h"
#include "platform/base/paths.h"

namespace wf {

struct SingleInstance {
  static constexpr const char* lockFileName = "com.wrenfold.app.lock";
  static constexpr const char* socketFileName = "com.wrenfold.app.sock";

  struct Options {
    // How long a later launch keeps trying while the lock is taken but
    // nobody answers yet (the running instance is still starting, or has
    // just quit), and the pause between tries.
    double waitSeconds = 10;
    double retryInterval = 0.05;
    // How long it waits for the running instance to take its request.
    double replyTimeout = 10;
  };

  // How a handed-over request went.
  enum class Handover {
    // The running instance took it.
    delivered,
    // It was sent, but no answer came in time.
    unanswered,
    // Nobody listens on the channel.
    refused,
  };

  // The folder of the lock and the channel, made private when missing.
  static std::expected<std::string, SystemError> folder(const Paths& paths);
  static std::string lockFile(const std::string& folder) { return folder + "/" + lockFileName; }
  static std::string socketFile(const std::string& folder) { return folder + "/" + socketFileName; }

  // Makes this process the instance (the lock, to keep for its life), or
  // hands `request` to the instance already running (none). Fails with
  // ETIMEDOUT when the lock stays taken and nobody takes the request, or
  // with the system's error when the lock file cannot be used.
  static std::expected<std::optional<InstanceLock>, SystemError> claim(const std::string& folder,
                                                                       const LaunchRequest& request,
                                                                       Options options);

  // One attempt to hand `request` over through the socket at `socketPath`.
  static Handover handOver(const std::string& socketPath, const LaunchRequest& request, double replyTimeout);
};

}  // namespace wf
