#pragma once
// One running instance per user: the first launch takes the instance lock
// and listens on the launch channel; a later launch finds the lock taken,
// hands its request to the running instance over the channel and ends.
// Every step of that later launch has one time limit, so a running instance
// that is frozen, or whose channel is full of connections that never finish,
// holds it up only briefly: it then gives up and says so in one line.
//
// Both files live in one private folder: $XDG_RUNTIME_DIR when the session
// has one we can use, else the application's configuration folder.
#include <poll.h>

#include <expected>
#include <functional>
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

  // Waits until `fds` are ready or `seconds` have passed, as poll() does;
  // with no descriptors it only waits.
  using Wait = std::function<int(pollfd* fds, nfds_t count, double seconds)>;

  struct Options {
    // How long a later launch tries, all told, to hand its request over:
    // while the lock is taken but nobody takes the connection (the running
    // instance is starting, quitting or has every slot busy), and while it
    // sends and waits for the answer. Past it the launch gives up.
    double timeoutSeconds = 5;
    // The pause between tries while nobody takes the connection.
    double retryInterval = 0.05;
    // Seconds on a monotonic clock, and the wait for the channel; tests
    // give virtual ones.
    std::function<double()> steadySeconds = steadyClockSeconds;
    Wait wait = pollWait;
  };

  // How a handed-over request went.
  enum class Handover {
    // The running instance took it.
    delivered,
    // The time-out passed before it answered.
    timedOut,
    // Nobody listens on the channel, the running instance closed it without
    // taking the request (it is quitting), or it takes no more connections
    // for now: worth trying again.
    notTaken,
  };

  // Why a launch could neither be the instance nor hand its request over;
  // description() is the one line the launch prints.
  struct ClaimError {
    enum class Kind {
      // The lock file cannot be used; `code` is the errno.
      lockUnusable,
      // The lock is taken and the request was not taken within `seconds`.
      noAnswer,
    };
    Kind kind = Kind::noAnswer;
    int code = 0;
    double seconds = 0;
    std::string description() const;
  };

  // The folder of the lock and the channel, made private when missing.
  static std::expected<std::string, SystemError> folder(const Paths& paths);
  static std::string lockFile(const std::string& folder) { return folder + "/" + lockFileName; }
  static std::string socketFile(const std::string& folder) { return folder + "/" + socketFileName; }

  // Makes this process the instance (the lock, to keep for its life), or
  // hands `request` to the instance already running (none).
  static std::expected<std::optional<InstanceLock>, ClaimError> claim(const std::string& folder,
                                                                      const LaunchRequest& request,
                                                                      const Options& options);

  // One attempt to hand `request` over through the socket at `socketPath`,
  // connecting, sending and waiting for the answer within `timeoutSeconds`.
  static Handover handOver(const std::string& socketPath, const LaunchRequest& request, double timeoutSeconds);
  // The same, done by `deadline` on the options' clock.
  static Handover handOver(const std::string& socketPath, const LaunchRequest& request, double deadline,
                           const Options& options);

  static double steadyClockSeconds();
  static int pollWait(pollfd* fds, nfds_t count, double seconds);
};

}  // namespace wf
