#include "relay/relay_socket_client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/base/files.h"
#include "shared/relay/mcp_relay.h"
#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/socket_io.h"

namespace wf {

namespace {

RelayExchangeResult failure(std::string_view message) {
  return {.isError = true, .text = relayErrorText(MCPErrorCode::storageError, message)};
}

}  // namespace

std::string relayErrorText(MCPErrorCode code, std::string_view message) {
  try {
    return MCPRelay::ErrorBody{.error = {.code = code, .message = std::string(message)}}.encode();
  } catch (...) {
    return "{}";
  }
}

std::string relayCannotReachMessage(int error) {
  return std::string("Can't reach Wrenfold (") + std::strerror(error) +
         "). Make sure Wrenfold is running, then try again.";
}

RelayExchangeResult exchangeWithApp(const MCPRelayRequest& request, const std::string& socketPath,
                                    double timeoutSeconds) {
  auto body = request.encode();
  if (!body) return failure(relayEncodeFailedMessage);

  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return failure(relaySocketFailedMessage);
  applySocketTimeouts(socket.get(), timeoutSeconds);

  auto address = UnixSocketAddress::forPath(socketPath);
  int connectError = 0;
  if (!address) {
    if (address.error() == ENAMETOOLONG) return failure(relayPathTooLongMessage);
    connectError = address.error();
  } else if (address->connect(socket.get()) != 0) {
    connectError = errno;
  }
  if (connectError == ENOENT || connectError == ECONNREFUSED) return failure(relayNotRunningMessage);
  if (connectError != 0) return failure(relayCannotReachMessage(connectError));

  if (!writeAll(socket.get(), *body) || ::shutdown(socket.get(), SHUT_WR) != 0) {
    return failure(relayNoAnswerMessage);
  }
  auto answer = readToEnd(socket.get(), relayAnswerCap);
  if (!answer) return failure(relayNoAnswerMessage);
  auto response = MCPRelayResponse::decode(*answer);
  if (!response) return failure(relayNoAnswerMessage);
  return {.isError = response->isError, .text = std::move(response->text)};
}

}  // namespace wf
