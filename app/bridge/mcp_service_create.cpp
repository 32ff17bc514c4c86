// Adding a note at most once per request identifier. An assistant whose
// relay gave up waiting calls "create_file" again with the same identifier;
// the receipt, saved before the note is added, turns that repeat into a
// replay of the first answer, a conflict when the arguments differ, or an
// honest "can't tell" when the first call never finished (the application
// ended between adding and answering).
//
// The whole sequence runs on the socket server's thread, one request at a
// time, so no two calls interleave between the lookup and the begin.
#include <exception>

#include "app/bridge/mcp_service.h"
#include "platform/base/crypto.h"
#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "shared/relay/mcp_relay.h"

namespace wf {
namespace {

constexpr const char* receiptNotSavedMessage =
    "Wrenfold added the file but couldn't record the answer for repeats of this request. List the space to check.";

}  // namespace

std::string MCPService::requestFingerprint(std::string_view tool, const Arguments& arguments) {
  Call call{.tool = std::string(tool), .arguments = arguments};
  call.arguments.erase("request_id");
  return sha256Hex(jsonText(call.toJson()));
}

MCPService::Checked<MCPRelayResponse> MCPService::addWithReceipt(const MCPRelayRequest& request,
                                                                 const MCPConnection& connection,
                                                                 const std::string& name,
                                                                 const std::string& requestID,
                                                                 const MCPNewItem& item, CallLog& log) {
  const std::string fingerprint = requestFingerprint(request.tool, request.arguments);
  MCPRequestReceipts& receipts = services_.receipts;

  if (auto receipt = receipts.receipt(connection.id, requestID)) {
    if (receipt->fingerprint != fingerprint) {
      return std::unexpected(
          Failure{MCPErrorCode::requestConflict, "This request_id was already used with other arguments."});
    }
    if (receipt->response && receipt->result) {
      log.result = *receipt->result;
      return *receipt->response;
    }
    return std::unexpected(Failure{MCPErrorCode::uncertainWrite,
                                   "An earlier request with this request_id didn't finish, so Wrenfold can't tell "
                                   "whether it added the file. List the space to check."});
  }

  // Durable before anything is added, so a crash in between is recognised.
  if (auto begun = receipts.begin(connection.id, requestID, fingerprint, services_.now()); !begun) {
    logLine("MCP receipt not saved: " + begun.error().description());
    return std::unexpected(Failure{MCPErrorCode::storageError, "Wrenfold couldn't add the file."});
  }

  MCPSourceResult<bool> added = std::unexpected(MCPSourceError{});
  try {
    added = item.add();
  } catch (const std::exception& error) {
    added = std::unexpected(MCPSourceError{error.what()});
  }
  // Also when the note was added but could not be saved: it is gone again,
  // and a retry with the same identifier may add it.
  if (!added) {
    // Should the receipt's removal not reach the disk, a retry after a
    // crash meets it pending and is told the truth: uncertain.
    if (auto removed = receipts.remove(connection.id, requestID); !removed) {
      logLine("MCP receipt not saved: " + removed.error().description());
    }
    return std::unexpected(Failure{MCPErrorCode::storageError, "Wrenfold couldn't add the file."});
  }

  MCPRelayResponse response;
  if (*added) {
    CreatedResult created{
        .space = std::string(rawValue(MCPSpace::notebook)), .name = name, .revision = revision(item.bytes)};
    response = {.isError = false, .text = jsonText(created.toJson())};
    log.result = "ok";
  } else {
    // An answer rather than a refusal: stored and replayed like a success.
    MCPRelay::ErrorBody body{{.code = MCPErrorCode::alreadyExists,
                              .message = "A file with this name already exists; Wrenfold never overwrites."}};
    response = {.isError = true, .text = jsonText(body.toJson())};
    log.result = "already_exists";
  }
  // The answer leaves only once it is on record for a retry. A repeat in
  // this run replays it from memory; after a crash the receipt is still
  // pending there and a repeat is told it can't be sure.
  if (auto completed = receipts.complete(connection.id, requestID, response, log.result); !completed) {
    logLine("MCP receipt not saved: " + completed.error().description());
    log.result.clear();
    return std::unexpected(Failure{MCPErrorCode::storageError, receiptNotSavedMessage});
  }
  return response;
}

}  // namespace wf
