#pragma once
// The connections assistants use, their token files, and the bridge's two
// meeting switches.
//
// A token is 32 secure random bytes as 64 lower-case hexadecimal digits. It
// is written once, to a file of its own that only the user can read, and
// never kept, returned, printed or logged: the store holds its SHA-256 and
// authenticates each relay request by hashing the token it presents.
//
// The working list (`current`) is guarded by a lock: authenticate() runs on
// the socket server's thread, add() and revoke() on the main thread. Every
// change is saved at once, under the lock, so saves follow the order of the
// changes. The views' copy (`connections`) is only assigned on the main
// thread; a change made elsewhere is published through the main queue. The
// lock is never held while waiting for the main thread.
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_connection.h"
#include "app/bridge/mcp_connection_add_error.h"
#include "app/bridge/mcp_space.h"
#include "app/bridge/mcp_token_file_error.h"
#include "platform/base/date.h"
#include "platform/base/files.h"
#include "platform/base/lifetime.h"
#include "platform/base/paths.h"
#include "platform/base/published.h"
#include "platform/base/uuid.h"
#include "platform/main_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class MCPConnectionStore {
 public:
  static constexpr std::string_view connectionsKey = "mcp.connections";
  static constexpr std::string_view meetingsEnabledKey = "mcp.meetingsEnabled";
  static constexpr std::string_view meetingsAttendeesKey = "mcp.meetingsAttendees";

  struct Services {
    // Holds the list and the two switches.
    UserDefaults& defaults;
    // Where changes made off the main thread are published.
    MainQueue& mainQueue;
    // Identifiers of new connections (which name their token files).
    std::function<Uuid()> makeIdentifier = Uuid::random;
    // The calls that write a token file.
    FileWriteOps& fileOps = FileWriteOps::system();
  };

  // `tokensDirectory`: where token files go ("Wrenfold/connections" in
  // Application Support); created private by the first add(). The list
  // starts as stored; a stored list that does not decode starts the store
  // empty and is kept under the backup key.
  MCPConnectionStore(std::string tokensDirectory, Services services);
  MCPConnectionStore(const MCPConnectionStore&) = delete;
  MCPConnectionStore& operator=(const MCPConnectionStore&) = delete;

  // "Wrenfold/connections" in Application Support: the application's tokens folder.
  static std::string defaultTokensDirectory(const Paths& paths);

  // ---- Published state (main thread) ----

  const std::vector<MCPConnection>& connections() const { return connections_.value(); }
  Subscription observeConnections(std::function<void(const std::vector<MCPConnection>&)> handler) {
    return connections_.subscribe(std::move(handler));
  }
  // Whether the meetings space is offered at all.
  bool meetingsEnabled() const { return meetingsEnabled_.value(); }
  Subscription observeMeetingsEnabled(std::function<void(const bool&)> handler) {
    return meetingsEnabled_.subscribe(std::move(handler));
  }
  // Whether meeting files show their attendees.
  bool meetingsAttendees() const { return meetingsAttendees_.value(); }
  Subscription observeMeetingsAttendees(std::function<void(const bool&)> handler) {
    return meetingsAttendees_.subscribe(std::move(handler));
  }
  // Fires before any published field changes.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // ---- Changes ----

  // Publish, then store the switch. Main thread.
  void setMeetingsEnabled(bool value);
  void setMeetingsAttendees(bool value);

  // notebook, snippets, prompts, and meetings while meetingsEnabled: what
  // a new connection may be granted. Main thread.
  std::vector<MCPSpace> availableSpaces() const;

  // A new connection and its token file. Spaces are kept in declaration
  // order without repeats; notebook is the only space that may be written,
  // and only when it is granted. The token file is created exclusively (a
  // link is never followed), made mode 0600, written and flushed to storage
  // before the connection is saved; the list is durable (the defaults
  // flushed) before add() returns, so a connection is never lost while its
  // token file stays. Main thread. Fails with the token folder's or the
  // token file's system error, or with the failure to make the list
  // durable; then nothing was added and no token file is left behind.
  [[nodiscard]] std::expected<MCPConnection, MCPConnectionAddError> add(std::string name,
                                                                        const std::vector<MCPSpace>& spaces,
                                                                        const std::vector<MCPSpace>& writeSpaces,
                                                                        Date now);

  // Removes the connection, makes the list durable and deletes its token
  // file (also when no connection has that id; a failed delete is ignored).
  // A list that cannot be made durable is reported; the connection stays
  // removed in memory and its token file is deleted all the same, so the
  // connection can never be used again. Main thread.
  [[nodiscard]] std::expected<void, UserDefaultsFlushError> revoke(const Uuid& id);

  // The first connection, in list order, whose token hash is the presented
  // token's, with lastUsed set to `now` (saved and published); none when no
  // connection matches (nothing changes). Any thread.
  std::optional<MCPConnection> authenticate(std::string_view token, Date now);

  // SHA-256 of the token's UTF-8 bytes, 64 lower-case hexadecimal digits.
  static std::string tokenHash(std::string_view token);

  // The token file of a connection: its id in upper case + ".token".
  std::string tokenFilePath(const Uuid& id) const;
  const std::string& tokensDirectory() const { return tokensDirectory_; }

  // Brings `connections` up to date with the working list: at once on the
  // main thread, through the main queue from any other.
  void publish();

 private:
  void saveLocked();
  void publishNow();

  const std::string tokensDirectory_;
  UserDefaults& defaults_;
  MainQueue& mainQueue_;
  const std::function<Uuid()> makeIdentifier_;
  FileWriteOps& fileOps_;

  ChangeSignal willChange_;
  Published<std::vector<MCPConnection>> connections_{{}, &willChange_};
  Published<bool> meetingsEnabled_{false, &willChange_};
  Published<bool> meetingsAttendees_{false, &willChange_};

  mutable std::mutex lock_;
  std::vector<MCPConnection> current_;

  // Publishes queued from other threads run only while this lives.
  Lifetime lifetime_;
};

}  // namespace wf
