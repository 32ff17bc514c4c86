/*
 * Creates, authenticates and revokes connections, keeping the list, its stored form and the token
 * files in step. add() writes the token file first and then the list, and undoes both if the list
 * cannot be flushed; revoke() takes the connection off the list before deleting its file.
 * authenticate() looks up a presented token by its hash. All three change current_ under lock_ and
 * call publish() only after releasing it, because publishNow() takes the same lock.
 */
#include "app/bridge/mcp_connection_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "app/bridge/mcp_stored_value.h"
#include "platform/base/crypto.h"

namespace wf {
namespace {

constexpr std::size_t tokenBytes = 32;

// Two digits for each of the 32 bytes give 64 characters. The raw bytes are wiped here; the
// returned string is left for the caller to wipe.
std::string makeToken() {
  std::array<std::uint8_t, tokenBytes> bytes{};
  secureRandomFill(bytes);
  std::string token = hexLower(bytes);
  secureWipe(bytes);
  return token;
}

// The token and a line end, in a new file only the user can read, flushed to
// storage. A file this call created is removed again when any later step fails.
std::expected<void, MCPTokenFileError> writeTokenFile(const std::string& path, std::string_view token,
                                                      FileWriteOps& ops) {
  OpsFd file(ops, openAtRetrying(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 0600, ops));
  // A file that already exists ends the call here, ahead of the cleanup, so the unlink below can
  // only remove a file this call created.
  if (!file) return std::unexpected(MCPTokenFileError{errno});

  // Reserved up front, so no copy of the token is left in a freed buffer.
  std::string line;
  line.reserve(token.size() + 1);
  line.append(token);
  line.push_back('\n');

  // The steps form one chain: the first to fail sets the code and the later ones are skipped. An
  // interrupted close does not count as a failure, since writeAllAndSync() has already flushed the
  // contents.
  std::optional<int> failure;
  // The umask may only have taken bits away; make the mode exactly 0600.
  if (ops.fchmod(file.get(), 0600) != 0) {
    failure = errno;
  } else if (auto written = writeAllAndSync(file.get(), line, ops); !written) {
    failure = written.error().code;
  } else if (file.close() != 0 && errno != EINTR) {
    failure = errno;
  }
  // Wiped before the result is looked at, so success and failure both clear the copy.
  secureWipe(line);
  if (!failure) return {};

  // Still open when the mode change or the write failed, as the chain then never reached its own
  // close.
  if (file) file.close();
  ops.unlinkat(AT_FDCWD, path.c_str(), 0);
  // A call that failed without saying why still must not read as success.
  return std::unexpected(MCPTokenFileError{*failure != 0 ? *failure : EIO});
}

bool contains(const std::vector<MCPSpace>& spaces, MCPSpace space) {
  return std::ranges::find(spaces, space) != spaces.end();
}

}  // namespace

MCPConnectionStore::MCPConnectionStore(std::string tokensDirectory, Services services)
    : tokensDirectory_(std::move(tokensDirectory)),
      defaults_(services.defaults),
      mainQueue_(services.mainQueue),
      makeIdentifier_(std::move(services.makeIdentifier)),
      fileOps_(services.fileOps) {
  current_ = loadStoredValue<std::vector<MCPConnection>>(defaults_, connectionsKey, MCPConnection::decodeList)
                 .value_or(std::vector<MCPConnection>{});
  connections_.setInitial(current_);
  // A switch that was never stored reads as off.
  meetingsEnabled_.setInitial(defaults_.boolean(meetingsEnabledKey).value_or(false));
  meetingsAttendees_.setInitial(defaults_.boolean(meetingsAttendeesKey).value_or(false));
}

void MCPConnectionStore::setMeetingsEnabled(bool value) {
  meetingsEnabled_.set(value);
  defaults_.setBoolean(meetingsEnabledKey, value);
}

void MCPConnectionStore::setMeetingsAttendees(bool value) {
  meetingsAttendees_.set(value);
  defaults_.setBoolean(meetingsAttendeesKey, value);
}

std::vector<MCPSpace> MCPConnectionStore::availableSpaces() const {
  std::vector<MCPSpace> spaces = {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::prompts};
  if (meetingsEnabled()) spaces.push_back(MCPSpace::meetings);
  return spaces;
}

std::string MCPConnectionStore::defaultTokensDirectory(const Paths& paths) {
  return paths.applicationSupport() + "/Wrenfold/connections";
}

std::string MCPConnectionStore::tokenHash(std::string_view token) { return sha256Hex(token); }

std::string MCPConnectionStore::tokenFilePath(const Uuid& id) const {
  return tokensDirectory_ + "/" + id.string() + ".token";
}

std::expected<MCPConnection, MCPConnectionAddError> MCPConnectionStore::add(std::string name,
                                                                        const std::vector<MCPSpace>& spaces,
                                                                        const std::vector<MCPSpace>& writeSpaces,
                                                                        Date now) {
  std::string token = makeToken();

  MCPConnection connection;
  // Walking the full list of spaces instead of the argument puts them in order and drops repeats:
  // prompts, notebook, prompts becomes notebook, prompts.
  for (MCPSpace space : allMCPSpaces) {
    if (contains(spaces, space)) connection.spaces.push_back(space);
  }
  // Must be set before the token file is written, because tokenFilePath() builds the file's name
  // from it.
  connection.id = makeIdentifier_();
  // Only notes can ever be added, and only to a notebook the connection may read.
  if (contains(connection.spaces, MCPSpace::notebook) && contains(writeSpaces, MCPSpace::notebook)) {
    connection.writeSpaces = {MCPSpace::notebook};
  }
  connection.name = std::move(name);
  connection.created = now;
  connection.tokenHash = tokenHash(token);

  std::expected<void, MCPTokenFileError> written;
  if (auto made = ensurePrivateFolder(tokensDirectory_); !made) {
    written = std::unexpected(MCPTokenFileError{made.error().code});
  } else {
    written = writeTokenFile(tokenFilePath(connection.id), token, fileOps_);
  }
  // The token's last use is behind it, so it is wiped before the early return below can leave the
  // function.
  secureWipe(token);
  if (!written) return std::unexpected(MCPConnectionAddError{written.error()});

  {
    // Held through the flush, so no other thread can change the list between push_back() and
    // pop_back(), and the element taken off is the one just added.
    std::lock_guard lock(lock_);
    current_.push_back(connection);
    saveLocked();
    if (auto saved = defaults_.flush(); !saved) {
      // Not on record: no connection, and no token file without one.
      current_.pop_back();
      // The first save already put the new connection in the defaults, so the shortened list has
      // to be saved over it.
      saveLocked();
      ::unlink(tokenFilePath(connection.id).c_str());
      return std::unexpected(MCPConnectionAddError{saved.error()});
    }
  }
  publish();
  return connection;
}

std::expected<void, UserDefaultsFlushError> MCPConnectionStore::revoke(const Uuid& id) {
  bool changed = false;
  std::expected<void, UserDefaultsFlushError> saved;
  {
    std::lock_guard lock(lock_);
    // With an unknown id nothing is erased, the list is neither saved nor published, and `saved`
    // keeps its initial success. The token file is deleted either way.
    changed = std::erase_if(current_, [&](const MCPConnection& connection) { return connection.id == id; }) > 0;
    if (changed) {
      saveLocked();
      saved = defaults_.flush();
    }
  }
  if (changed) publish();
  ::unlink(tokenFilePath(id).c_str());
  return saved;
}

std::optional<MCPConnection> MCPConnectionStore::authenticate(std::string_view token, Date now) {
  const std::string hash = tokenHash(token);
  std::optional<MCPConnection> found;
  {
    std::lock_guard lock(lock_);
    for (MCPConnection& connection : current_) {
      // Both sides are hashes, compared in constant time so that the duration does not tell how
      // much of a guess matched.
      if (constantTimeEquals(connection.tokenHash, hash)) {
        connection.lastUsed = now;
        // Copied after lastUsed is set, so the caller sees the new time. The save that follows is
        // not flushed, unlike those in add() and revoke().
        found = connection;
        saveLocked();
        break;
      }
    }
  }
  if (found) publish();
  return found;
}

void MCPConnectionStore::saveLocked() { storeEncoded(defaults_, connectionsKey, MCPConnection::encodeList(current_)); }

void MCPConnectionStore::publish() {
  performOnMain(mainQueue_, lifetime_.weak(), [this] { publishNow(); });
}

// Reads the list when it runs, not when it was queued. If two changes are waiting, the first
// publish already delivers both, and the views never step back to an older list.
void MCPConnectionStore::publishNow() {
  std::vector<MCPConnection> copy;
  {
    std::lock_guard lock(lock_);
    copy = current_;
  }
  connections_.set(std::move(copy));
}

}  // namespace wf
