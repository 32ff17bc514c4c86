/*
 * Keeps a receipt for each request of each connection and stores them all as one JSON document in
 * the user defaults. The constructor loads that document; afterwards begin records a request,
 * complete adds its answer and remove forgets it, each ending in a save. Changes go through put
 * and take, which keep the lookup by request and the order by time in step and mark the connection
 * stale. Encoded text is cached per receipt and per connection, so a save rebuilds only what
 * changed. Public methods take the lock, while the private helpers expect it to be held already.
 */
#include "app/bridge/mcp_request_receipts.h"

#include "app/bridge/mcp_stored_value.h"
#include "platform/base/json.h"
#include "platform/base/json_string.h"

namespace wf {

// The response and the result are left out while there are none, so a request that has begun but
// not finished is stored with just its fingerprint and time.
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

// An error in any of the four members fails the whole receipt. Response and result may be absent,
// which is how an unfinished request reads back.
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

// Encodes from the plain receipts without using cached text. The shape is connection, then request
// ID, then receipt, the same nesting that storeLocked joins by hand and decode expects.
std::expected<std::string, EncodeError> MCPRequestReceipts::encode(const AllReceipts& receipts) {
  OrderedJson outer = OrderedJson::object();
  for (const auto& [connection, inner] : receipts) {
    OrderedJson byRequest = OrderedJson::object();
    for (const auto& [requestID, receipt] : inner) byRequest[requestID] = receipt.toJson();
    outer[connection.string()] = std::move(byRequest);
  }
  return dumpInOrder(outer);
}

// All or nothing: one bad connection key or receipt gives an error and no receipts, and the
// constructor then starts empty.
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
    // Keys are matched as parsed UUIDs, so two spellings of the same one share an entry, and a
    // later receipt replaces an earlier one with the same request ID.
    ConnectionReceipts& inner = receipts[*connection];
    for (auto entry = outer.value().begin(); entry != outer.value().end(); ++entry) {
      auto receipt = Receipt::fromJson(entry.value());
      // The error is placed under the request and connection keys, so it tells which receipt
      // failed.
      if (!receipt) return propagateUnder(receipt, entry.key(), outer.key());
      inner[entry.key()] = std::move(*receipt);
    }
  }
  return receipts;
}

MCPRequestReceipts::MCPRequestReceipts(UserDefaults& defaults) : defaults_(defaults) {
  AllReceipts stored = loadStoredValue<AllReceipts>(defaults_, defaultsKey, decode).value_or(AllReceipts{});
  for (auto& [connection, inner] : stored) {
    ConnectionEntry& entry = receipts_[connection];
    for (auto& [requestID, receipt] : inner) {
      // The time goes into the index first, because the next line moves the receipt away.
      entry.byTime.emplace(receipt.time.secondsSinceReferenceDate, requestID);
      entry.byRequest.emplace(requestID, makeStored(requestID, std::move(receipt)));
    }
  }
}

// Caches the receipt as a finished object member, such as "r1":{"fingerprint":...}, ready to be
// joined with commas. If encoding fails, encoded stays empty and the receipt lives in memory only.
MCPRequestReceipts::Stored MCPRequestReceipts::makeStored(const std::string& requestID, Receipt receipt) {
  Stored stored{.receipt = std::move(receipt), .encoded = std::nullopt};
  if (auto body = dumpInOrder(stored.receipt.toJson())) {
    std::string member = jsonStringLiteral(requestID);
    member.push_back(':');
    member += *body;
    stored.encoded = std::move(member);
  }
  return stored;
}

void MCPRequestReceipts::put(const Uuid& connection, const std::string& requestID, Stored stored) {
  ConnectionEntry& entry = receipts_[connection];
  if (auto existing = entry.byRequest.find(requestID); existing != entry.byRequest.end()) {
    // The index is keyed by time and request ID, so the old pair must be erased with the old time
    // before the receipt is replaced. Otherwise the oldest entry could name a time the request no
    // longer has.
    entry.byTime.erase({existing->second.receipt.time.secondsSinceReferenceDate, requestID});
  }
  entry.byTime.emplace(stored.receipt.time.secondsSinceReferenceDate, requestID);
  entry.byRequest.insert_or_assign(requestID, std::move(stored));
  entry.stale = true;
}

std::optional<MCPRequestReceipts::Stored> MCPRequestReceipts::take(const Uuid& connection,
                                                                   const std::string& requestID) {
  auto outer = receipts_.find(connection);
  if (outer == receipts_.end()) return std::nullopt;
  auto inner = outer->second.byRequest.find(requestID);
  if (inner == outer->second.byRequest.end()) return std::nullopt;
  Stored taken = std::move(inner->second);
  outer->second.byTime.erase({taken.receipt.time.secondsSinceReferenceDate, requestID});
  outer->second.byRequest.erase(inner);
  // A connection without receipts is dropped entirely, so it leaves no empty object in the
  // document. Otherwise its joined text has to be rebuilt.
  if (outer->second.byRequest.empty()) {
    receipts_.erase(outer);
  } else {
    outer->second.stale = true;
  }
  return taken;
}

// Builds the connection's member of the document from the cached receipts. If one of them has no
// encoded text, joined is cleared, and storeLocked then leaves the stored value alone.
void MCPRequestReceipts::rejoin(const Uuid& connection, ConnectionEntry& entry) {
  entry.stale = false;
  // 40 is the 36 characters of the UUID, two quotes, a colon and an opening brace. The extra 1 per
  // receipt covers the commas and the closing brace.
  std::size_t size = 40;
  for (const auto& [requestID, stored] : entry.byRequest) {
    if (!stored.encoded) {
      entry.joined.reset();
      return;
    }
    size += stored.encoded->size() + 1;
  }
  std::string joined;
  joined.reserve(size);
  joined.push_back('"');
  joined += connection.string();
  joined += "\":{";
  bool first = true;
  for (const auto& [requestID, stored] : entry.byRequest) {
    if (!first) joined.push_back(',');
    first = false;
    joined += *stored.encoded;
  }
  joined.push_back('}');
  entry.joined = std::move(joined);
}

std::optional<MCPRequestReceipts::Receipt> MCPRequestReceipts::receipt(const Uuid& connection,
                                                                       const std::string& requestID) const {
  std::lock_guard lock(lock_);
  auto outer = receipts_.find(connection);
  if (outer == receipts_.end()) return std::nullopt;
  auto inner = outer->second.byRequest.find(requestID);
  if (inner == outer->second.byRequest.end()) return std::nullopt;
  // Returned as a copy made under the lock, so later changes don't reach the caller.
  return inner->second.receipt;
}

MCPRequestReceipts::Saved MCPRequestReceipts::begin(const Uuid& connection, const std::string& requestID,
                                                    std::string fingerprint, Date now) {
  std::lock_guard lock(lock_);
  // A repeated request ID starts over without response or result. The earlier receipt is kept
  // aside in case the save fails.
  std::optional<Stored> previous = take(connection, requestID);
  put(connection, requestID,
      makeStored(requestID, Receipt{.fingerprint = std::move(fingerprint), .time = now, .response = {}, .result = {}}));
  std::optional<std::pair<std::string, Stored>> dropped;
  if (ConnectionEntry& entry = receipts_.at(connection); entry.byRequest.size() > limitPerConnection) {
    // Strictly earlier only: of equal oldest times the first met goes.
    std::string oldest = entry.byTime.begin()->second;
    // The ID was copied out of the index first, because take erases the very pair it came from. At
    // most one receipt is dropped per call.
    dropped.emplace(oldest, *take(connection, oldest));
  }
  auto saved = saveLocked();
  if (!saved) {
    // Undone, so memory says what the disk says.
    take(connection, requestID);
    // The dropped receipt can be the new one itself, if its time is earlier than all the others;
    // then it must not be put back.
    if (dropped && dropped->first != requestID) put(connection, dropped->first, std::move(dropped->second));
    if (previous) put(connection, requestID, std::move(*previous));
    // Sets the defaults' value back to the earlier receipts without a second flush; the caller
    // gets the error of the first.
    storeLocked();
  }
  return saved;
}

MCPRequestReceipts::Saved MCPRequestReceipts::complete(const Uuid& connection, const std::string& requestID,
                                                       MCPRelayResponse response, std::string result) {
  std::lock_guard lock(lock_);
  if (auto outer = receipts_.find(connection); outer != receipts_.end()) {
    if (auto inner = outer->second.byRequest.find(requestID); inner != outer->second.byRequest.end()) {
      // Fingerprint and time stay as begin set them, so finishing a request doesn't change its
      // place in the order by age. If the receipt is gone by now, the answer is discarded and only
      // the save runs.
      Receipt finished = inner->second.receipt;
      finished.response = std::move(response);
      finished.result = std::move(result);
      put(connection, requestID, makeStored(requestID, std::move(finished)));
    }
  }
  return saveLocked();
}

MCPRequestReceipts::Saved MCPRequestReceipts::remove(const Uuid& connection, const std::string& requestID) {
  std::lock_guard lock(lock_);
  take(connection, requestID);
  // Saves even when there was nothing to remove.
  return saveLocked();
}

MCPRequestReceipts::AllReceipts MCPRequestReceipts::snapshot() const {
  std::lock_guard lock(lock_);
  AllReceipts all;
  for (const auto& [connection, entry] : receipts_) {
    ConnectionReceipts& inner = all[connection];
    for (const auto& [requestID, stored] : entry.byRequest) inner.emplace(requestID, stored.receipt);
  }
  return all;
}

void MCPRequestReceipts::storeLocked() {
  // 2 for the outer braces, then 1 per connection for a comma, which is at most one byte too many.
  std::size_t size = 2;
  for (auto& [connection, entry] : receipts_) {
    // Connections that haven't changed since the last save reuse their joined text.
    if (entry.stale) rejoin(connection, entry);
    // Not encodable: the stored value stays as it was, unreported.
    if (!entry.joined) return;
    size += entry.joined->size() + 1;
  }
  std::string document;
  document.reserve(size);
  document.push_back('{');
  bool first = true;
  for (const auto& [connection, entry] : receipts_) {
    if (!first) document.push_back(',');
    first = false;
    document += *entry.joined;
  }
  document.push_back('}');
  defaults_.setData(defaultsKey, std::move(document));
}

// The lock is held through the flush, so saves from different threads can't overlap.
MCPRequestReceipts::Saved MCPRequestReceipts::saveLocked() {
  storeLocked();
  return defaults_.flush();
}

}  // namespace wf
