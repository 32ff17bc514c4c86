#include "app/core/single_instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "app/core/launch_request_listener.h"
#include "platform/base/files.h"
#include "shared/relay/socket_io.h"

namespace wf {

std::expected<std::string, SystemError> SingleInstance::folder(const Paths& paths) {
  if (const auto& runtime = paths.runtimeDirectory()) {
    if (ensurePrivateFolder(*runtime)) return *runtime;
  }
  std::string configFolder = paths.configHome() + "/wrenfold";
  if (auto made = ensurePrivateFolder(configFolder); !made) return propagate(made);
  return configFolder;
}

SingleInstance::Handover SingleInstance::handOver(const std::string& socketPath, const LaunchRequest& request,
                                                  double replyTimeout) {
  auto address = makeSocketAddress(socketPath);
  if (!address) return Handover::refused;
  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return Handover::refused;
  int connected;
  do {
    connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) return Handover::refused;

  applySocketTimeouts(socket.get(), replyTimeout);
  if (!writeAll(socket.get(), request.encode())) return Handover::refused;
  ::shutdown(socket.get(), SHUT_WR);
  auto reply = readToEnd(socket.get(), 64);
  return reply == LaunchRequestListener::deliveredReply ? Handover::delivered : Handover::unanswered;
}

std::expected<std::optional<InstanceLock>, SystemError> SingleInstance::claim(const std::string& folder,
                                                                              const LaunchRequest& request,
                                                                              Options options) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(options.waitSeconds);
  for (;;) {
    auto taken = InstanceLock::tryTake(lockFile(folder));
    if (!taken) return propagate(taken);
    if (*taken) return std::move(*taken);
    if (handOver(socketFile(folder), request, options.replyTimeout) != Handover::refused) return std::nullopt;
    if (Clock::now() >= deadline) return std::unexpected(SystemError{ETIMEDOUT});
    // The running instance is between taking the lock and listening, or is
    // quitting: its lock or its socket changes soon.
    std::this_thread::sleep_for(std::chrono::duration<double>(options.retryInterval));
  }
}

}  // namespace wf
