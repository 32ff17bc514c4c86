#pragma once
// Per connection and request identifier: which arguments a "create_file"
// call came with and what it answered, so that a repeated call gets the
// first answer again and a repeat of an unfinished call is recognised. The
// rules that use receipts belong to the tool service; this store only keeps,
// finds and replaces them.
//
// Every operation holds the lock for its whole run, save included, so saves
// follow the order of the changes. A change is durable when it returns: the
// defaults are flushed (written and synced), so a receipt begun before a
// note is added is there after a crash, however soon it comes. A change
// whose flush fails is undone and the failure returned. Receipts survive
// restarts, never expire, stay when their connection is revoked, and are
// capped per connection.
//
// Each receipt is kept encoded beside its value, and each connection's
// receipts joined, so a change encodes only the receipt it touches, joins
// only the connection it touches (once, when it is saved) and finds the
// oldest receipt without a search: adding stays as fast with a thousand
// receipts as with none.
#include <cstddef>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
#include "platform/base/uuid.h"
#include "platform/user_defaults.h"
#include "shared/relay/mcp_relay_response.h"

namespace wf {

class MCPRequestReceipts {
 public:
  static constexpr std::string_view defaultsKey = "mcp.receipts";
  static constexpr std::size_t limitPerConnection = 1000;

  struct Receipt {
    // Of the first call with this request identifier.
    std::string fingerprint;
    // When that call began.
    Date time;
    // The answer given; none while the call is pending.
    std::optional<MCPRelayResponse> response;
    // The activity result word of that answer ("ok", "already_exists").
    std::optional<std::string> result;

    bool isPending() const { return !response.has_value(); }

    OrderedJson toJson() const;
    // "fingerprint" and "time" are required; "response" and "result" may be missing.
    static Decoded<Receipt> fromJson(const Json& json);

    friend bool operator==(const Receipt&, const Receipt&) = default;
  };

  using ConnectionReceipts = std::map<std::string, Receipt>;
  using AllReceipts = std::map<Uuid, ConnectionReceipts>;

  // The stored receipts; none when the key is missing. Stored receipts that
  // do not decode start the store empty and are kept under the backup key.
  explicit MCPRequestReceipts(UserDefaults& defaults);
  MCPRequestReceipts(const MCPRequestReceipts&) = delete;
  MCPRequestReceipts& operator=(const MCPRequestReceipts&) = delete;

  std::optional<Receipt> receipt(const Uuid& connection, const std::string& requestID) const;

  using Saved = std::expected<void, UserDefaultsFlushError>;

  // A pending receipt for the pair, replacing any there; then the
  // connection's oldest receipt goes when it holds more than the limit.
  // When it cannot be made durable, the store is as it was before.
  [[nodiscard]] Saved begin(const Uuid& connection, const std::string& requestID, std::string fingerprint, Date now);

  // Finishes the pair's receipt (its fingerprint and time stay); adds
  // nothing when there is none. When it cannot be made durable the receipt
  // stays finished in memory (a repeat in this run replays it) and the
  // failure is returned.
  [[nodiscard]] Saved complete(const Uuid& connection, const std::string& requestID, MCPRelayResponse response,
                               std::string result);

  // When it cannot be made durable the receipt stays gone in memory and the
  // failure is returned.
  [[nodiscard]] Saved remove(const Uuid& connection, const std::string& requestID);

  // A copy of every receipt.
  AllReceipts snapshot() const;

  // The stored form: an object keyed by connection identifier (upper-case
  // UUID text) whose values are objects keyed by request identifier.
  [[nodiscard]] static std::expected<std::string, EncodeError> encode(const AllReceipts& receipts);
  static Decoded<AllReceipts> decode(std::string_view bytes);

 private:
  struct Stored {
    Receipt receipt;
    // `"<request identifier>":{...}`, as in the stored form; none when it
    // could not be encoded (nothing is saved while one is missing).
    std::optional<std::string> encoded;
  };
  struct ConnectionEntry {
    std::map<std::string, Stored> byRequest;
    // (time, request identifier): the first is the one to drop, which is
    // the earliest time and, of equal times, the first in the map's order.
    std::set<std::pair<double, std::string>> byTime;
    // `"<UUID>":{...}` of every receipt; none while one is not encoded.
    std::optional<std::string> joined;
    // Changed since `joined` was made.
    bool stale = true;
  };

  static Stored makeStored(const std::string& requestID, Receipt receipt);
  void put(const Uuid& connection, const std::string& requestID, Stored stored);
  std::optional<Stored> take(const Uuid& connection, const std::string& requestID);
  static void rejoin(const Uuid& connection, ConnectionEntry& entry);
  // Stores the whole map in the defaults' memory.
  void storeLocked();
  // Stores the whole map and flushes the defaults.
  [[nodiscard]] Saved saveLocked();

  UserDefaults& defaults_;
  mutable std::mutex lock_;
  std::map<Uuid, ConnectionEntry> receipts_;
};

}  // namespace wf
