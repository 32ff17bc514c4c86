#include "app/bridge/mcp_request_receipts.h"

#include "app/bridge/mcp_stored_value.h"

namespace wf {

OrderedJson MCPRequestReceipts::Receipt::toJson() const {
  OrderedJson object = OrderedJson::object();
  object["fingerprint"] = fingerprint;
  object["time"] = time.secondsSinceReferenceDate;
  if (response) {
    OrderedJson answer = OrderedJson::object();
    answer["isError"] = response->isError;
    answer["text"] = response->text;
    object["response"] = std::move(answer);
  }
  if (result) object["result"] = *result;
  return object;
}

Decoded<MCPRequestReceipts::Receipt> MCPRequestReceipts::Receipt::fromJson(const Json& json) {
  Receipt receipt;
  auto fingerprint = requiredMember(json, "fingerprint", decodeString);
  if (!fingerprint) return propagate(fingerprint);
  receipt.fingerprint = std::move(*fingerprint);
  auto time = requiredMember(json, "time", decodeDate);
  if (!time) return propagate(time);
  receipt.time = *time;
  auto response = optionalMember(json, "response", MCPRelayResponse::fromJson);
  if (!response) return propagate(response);
  receipt.response = std::move(*response);
  auto result = optionalMember(json, "result", decodeString);
  if (!result) return propagate(result);
  receipt.result = std::move(*result);
  return receipt;
}

std::expected<std::string, EncodeError> MCPRequestReceipts::encode(const AllReceipts& receipts) {
  OrderedJson outer = OrderedJson::object();
  for (const auto& [connection, inner] : receipts) {
    OrderedJson byRequest = OrderedJson::object();
    for (const auto& [requestID, receipt] : inner) byRequest[requestID] = receipt.toJson();
    outer[connection.string()] = std::move(byRequest);
  }
  return dumpInOrder(outer);
}

Decoded<MCPRequestReceipts::AllReceipts> MCPRequestReceipts::decode(std::string_view bytes) {
  auto document = parseJson(bytes);
  if (!document) return propagate(document);
  if (!document->is_object()) return std::unexpected(DecodeError::typeMismatch("Expected to decode Dictionary."));
  AllReceipts receipts;
  for (auto outer = document->begin(); outer != document->end(); ++outer) {
    auto connection = Uuid::parse(outer.key());
    if (!connection) {
      return std::unexpected(DecodeError::dataCorrupted("Invalid UUID string: " + outer.key()));
    }
    if (!outer.value().is_object()) {
      return std::unexpected(DecodeError::typeMismatch("Expected to decode Dictionary.").under(outer.key()));
    }
    ConnectionReceipts& inner = receipts[*connection];
    for (auto entry = outer.value().begin(); entry != outer.value().end(); ++entry) {
      auto receipt = Receipt::fromJson(entry.value());
      if (!receipt) return propagateUnder(receipt, entry.key(), outer.key());
      inner[entry.key()] = std::move(*receipt);
    }
  }
  return receipts;
}

MCPRequestReceipts::MCPRequestReceipts(UserDefaults& defaults) : defaults_(defaults) {
  receipts_ = loadStoredValue<AllReceipts>(defaults_, defaultsKey, decode).value_or(AllReceipts{});
}

std::optional<MCPRequestReceipts::Receipt> MCPRequestReceipts::receipt(const Uuid& connection,
                                                                       const std::string& requestID) const {
  std::lock_guard lock(lock_);
  auto outer = receipts_.find(connection);
  if (outer == receipts_.end()) return std::nullopt;
  auto inner = outer->second.find(requestID);
  if (inner == outer->second.end()) return std::nullopt;
  return inner->second;
}

void MCPRequestReceipts::begin(const Uuid& connection, const std::string& requestID, std::string fingerprint,
                               Date now) {
  std::lock_guard lock(lock_);
  ConnectionReceipts& inner = receipts_[connection];
  inner[requestID] = Receipt{.fingerprint = std::move(fingerprint), .time = now, .response = {}, .result = {}};
  if (inner.size() > limitPerConnection) {
    // Strictly earlier only: of equal oldest times the first met goes.
    auto oldest = inner.begin();
    for (auto it = inner.begin(); it != inner.end(); ++it) {
      if (it->second.time < oldest->second.time) oldest = it;
    }
    inner.erase(oldest);
  }
  saveLocked();
}

void MCPRequestReceipts::complete(const Uuid& connection, const std::string& requestID, MCPRelayResponse response,
                                  std::string result) {
  std::lock_guard lock(lock_);
  if (auto outer = receipts_.find(connection); outer != receipts_.end()) {
    if (auto inner = outer->second.find(requestID); inner != outer->second.end()) {
      inner->second.response = std::move(response);
      inner->second.result = std::move(result);
    }
  }
  saveLocked();
}

void MCPRequestReceipts::remove(const Uuid& connection, const std::string& requestID) {
  std::lock_guard lock(lock_);
  if (auto outer = receipts_.find(connection); outer != receipts_.end()) {
    outer->second.erase(requestID);
    if (outer->second.empty()) receipts_.erase(outer);
  }
  saveLocked();
}

MCPRequestReceipts::AllReceipts MCPRequestReceipts::snapshot() const {
  std::lock_guard lock(lock_);
  return receipts_;
}

void MCPRequestReceipts::saveLocked() { storeEncoded(defaults_, defaultsKey, encode(receipts_)); }

}  // namespace wf
