#pragma once
// One relay exchange with the bridge, as an assistant's relay makes it, on
// a thread of its own so that the test can pump the main queue meanwhile:
// the request, a half-close, the whole answer.
#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>

#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/shared_container.h"
#include "shared/relay/socket_io.h"

namespace wf::test {

class RelayCall {
 public:
  // Reads at most `answerBytes` of the answer.
  RelayCall(std::string socketPath, std::string request, std::size_t answerBytes = 8 << 20)
      : thread_([this, socketPath = std::move(socketPath), request = std::move(request), answerBytes] {
          UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
          auto address = makeSocketAddress(socketPath);
          applySocketTimeouts(fd.get(), 60);
          if (address && ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength) == 0) {
            (void)writeAll(fd.get(), request);
            ::shutdown(fd.get(), SHUT_WR);
            answer_ = readToEnd(fd.get(), answerBytes).value_or("");
          }
          done_ = true;
        }) {}
  bool done() const { return done_; }
  // Once done(): the answer as it came, "" when none came.
  const std::string& answer() const { return answer_; }
  // Once done(): the tool's answer parsed, or none.
  std::optional<MCPRelayResponse> response() const {
    auto decoded = MCPRelayResponse::decode(answer_);
    if (!decoded) return std::nullopt;
    return *decoded;
  }

 private:
  std::string answer_;
  std::atomic<bool> done_{false};
  std::jthread thread_;
};

}  // namespace wf::test
