#include "relay/relay_socket_client.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/json_string.h"
#include "shared/relay/mcp_relay.h"
#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/socket_io.h"

namespace wf {

namespace {

// A request up to this size fits a fresh socket's send buffer (Linux gives
// a Unix stream socket about 208 KiB), so writing it never waits for the
// application; a larger one may, and hands the input on first.
constexpr std::size_t requestWrittenWithoutWaiting = 64 * 1024;

RelayExchangeResult failure(std::string_view message, MCPErrorCode code = MCPErrorCode::storageError) {
  return {.isError = true, .text = relayErrorText(code, message)};
}

// Waits until `socket` can be read, waking also for the input while the call
// still holds it (and then handing it on). False when nothing came within
// the time-out, as the socket's own receive time-out would have it.
bool waitForAnswerOrInput(int socket, MCPInputWatch& input, double timeoutSeconds) {
  const int timeoutMilliseconds = pollMilliseconds(timeoutSeconds);
  for (;;) {
    if (input.fd() < 0) return true;  // the plain read and its time-out take over
    pollfd watched[2] = {{.fd = socket, .events = POLLIN, .revents = 0},
                         {.fd = input.fd(), .events = POLLIN, .revents = 0}};
    int ready = ::poll(watched, 2, timeoutMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (watched[1].revents != 0) input.handOn();
    if (watched[0].revents != 0) return true;
  }
}

// The answer in the exact shape the application writes it,
// {"isError":<bool>,"text":"..."}, taken without decoding its text; none
// for any other shape (which is then decoded the ordinary way).
std::optional<RelayExchangeResult> answerAsWritten(std::string_view answer) {
  constexpr std::string_view start = R"({"isError":)";
  constexpr std::string_view textKey = R"(,"text":)";
  if (!answer.starts_with(start)) return std::nullopt;
  answer.remove_prefix(start.size());
  bool isError;
  if (answer.starts_with("true")) {
    isError = true;
    answer.remove_prefix(4);
  } else if (answer.starts_with("false")) {
    isError = false;
    answer.remove_prefix(5);
  } else {
    return std::nullopt;
  }
  if (!answer.starts_with(textKey)) return std::nullopt;
  answer.remove_prefix(textKey.size());
  auto end = endOfJsonString(answer, 0);
  if (!end || answer.substr(*end) != "}") return std::nullopt;
  return RelayExchangeResult{.isError = isError, .text = std::string(answer.substr(0, *end)), .textIsLiteral = true};
}

}  // namespace

std::string RelayExchangeResult::plainText() const {
  if (!textIsLiteral) return text;
  auto decoded = parseJson(text);
  return decoded && decoded->is_string() ? decoded->get<std::string>() : std::string();
}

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
                                    double timeoutSeconds, MCPInputWatch* input) {
  auto body = request.encode();
  if (!body) return failure(relayEncodeFailedMessage);
  if (body->size() > relayRequestLimit) return failure(relayRequestTooLargeMessage, MCPErrorCode::invalidInput);
  if (input && body->size() > requestWrittenWithoutWaiting) input->handOn();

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
  auto answer = input ? readToEnd(socket.get(), relayAnswerCap,
                                  [&] { return waitForAnswerOrInput(socket.get(), *input, timeoutSeconds); })
                      : readToEnd(socket.get(), relayAnswerCap);
  if (!answer) return failure(relayNoAnswerMessage);
  if (auto asWritten = answerAsWritten(*answer)) return std::move(*asWritten);
  auto response = MCPRelayResponse::decode(*answer);
  if (!response) return failure(relayNoAnswerMessage);
  return {.isError = response->isError, .text = std::move(response->text)};
}

}  // namespace wf
