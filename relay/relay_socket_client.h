#pragma once
// The relay's side of the socket exchange: one connection per tool call,
// the request written whole and half-closed, the answer read to the end.
#include <cstddef>
#include <string>
#include <string_view>

#include "relay/mcp_input_watch.h"
#include "shared/relay/mcp_error_code.h"
#include "shared/relay/mcp_relay_request.h"

namespace wf {

// Each single read or write may wait this long; a slow but steady answer is
// waited for.
inline constexpr double relayTimeoutSeconds = 30;
// The most the relay reads of one answer.
inline constexpr std::size_t relayAnswerCap = 8 * 1024 * 1024;

inline constexpr const char* relayEncodeFailedMessage = "wrenfold-mcp couldn't encode the request.";
inline constexpr const char* relaySocketFailedMessage = "wrenfold-mcp couldn't open a socket.";
inline constexpr const char* relayPathTooLongMessage = "Wrenfold's socket path is too long.";
inline constexpr const char* relayNotRunningMessage = "Wrenfold isn't running. Start Wrenfold, then try again.";
inline constexpr const char* relayNoAnswerMessage =
    "Wrenfold didn't answer. Make sure Wrenfold is running, then try again.";

inline constexpr const char* relayRequestTooLargeMessage =
    "This call is too large for Wrenfold, which takes at most 1048576 bytes per call as JSON. Send less text.";

struct RelayExchangeResult {
  bool isError = false;
  std::string text;
  // True when `text` is the answer's text as the JSON string literal it
  // arrived in (quotes and escapes included), checked but not decoded.
  bool textIsLiteral = false;
  friend bool operator==(const RelayExchangeResult&, const RelayExchangeResult&) = default;

  // `text` decoded: what the assistant reads.
  std::string plainText() const;
};

// Sends one request and returns the application's answer as it came, or,
// for any failure on the way, isError with an error body whose code is
// storage_error. A request the application would drop for its size is not
// sent: it gets an error body with invalid_input. Never throws; the socket
// is closed on every path. While `input` is given and not handed on, waiting
// for the answer also wakes for input, and hands reading on when some comes.
RelayExchangeResult exchangeWithApp(const MCPRelayRequest& request, const std::string& socketPath,
                                    double timeoutSeconds, MCPInputWatch* input = nullptr);

// The error body text for the relay's own failures; "{}" if it cannot be
// encoded.
std::string relayErrorText(MCPErrorCode code, std::string_view message);

// "Can't reach Wrenfold (<C library text>). Make sure Wrenfold is running,
// then try again."
std::string relayCannotReachMessage(int error);

}  // namespace wf
