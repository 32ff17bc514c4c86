// The tool handlers and the checks they share. Each handler runs its checks
// in a fixed order, so the first failing check decides what the assistant
// sees; none of them changes anything.
#include <algorithm>
#include <array>
#include <set>

#include "app/bridge/mcp_service.h"
#include "platform/base/crypto.h"
#include "platform/base/json.h"
#include "platform/base/text.h"

namespace wf {
namespace {

using Failure = MCPService::Failure;

// Each list names every argument its tool accepts. checkArguments uses it only to reject extras; a
// missing argument is caught by the check that needs its value.
constexpr std::array<std::string_view, 0> noArguments = {};
constexpr std::array<std::string_view, 1> listArguments = {"space"};
constexpr std::array<std::string_view, 2> readArguments = {"space", "name"};
constexpr std::array<std::string_view, 4> createArguments = {"space", "name", "content", "request_id"};

// The shortest listable name is one character plus the extension, such as "a.md". Both limits
// count bytes, not characters, so non-ASCII names reach the upper one sooner.
constexpr std::size_t nameMinBytes = 4;
constexpr std::size_t nameMaxBytes = 255;

// Returning std::unexpected instead of a particular Checked type lets one helper serve checks and
// handlers with different value types.
std::unexpected<Failure> refuse(MCPErrorCode code, std::string message) {
  return std::unexpected(Failure{code, std::move(message)});
}

std::unexpected<Failure> unreadableSpace() {
  return refuse(MCPErrorCode::storageError, "Wrenfold couldn't read the space.");
}

// Returns null for an absent argument and for one that has no text, so callers cover both with a
// single "must be a string" message. The pointer is borrowed from the arguments, not a copy.
const std::string* stringArgument(const MCPService::Arguments& arguments, const std::string& name) {
  auto it = arguments.find(name);
  return it == arguments.end() ? nullptr : it->second.text();
}

// Depends on the space alone. Whether a connection may write is reported separately, as the access
// word in listSpaces.
std::vector<std::string> operationsOf(MCPSpace space) {
  if (space == MCPSpace::notebook) return {"list", "read", "create"};
  return {"list", "read"};
}

bool contains(const std::vector<MCPSpace>& spaces, MCPSpace space) {
  return std::find(spaces.begin(), spaces.end(), space) != spaces.end();
}

MCPRelayResponse answer(const Json& body) { return {.isError = false, .text = MCPService::jsonText(body)}; }

}  // namespace

// ---- Checks ---------------------------------------------------------------------------

MCPService::Checked<void> MCPService::checkArguments(const Arguments& arguments,
                                                     std::span<const std::string_view> allowed) {
  // Walks the arguments given, not those allowed, so an empty call passes even for a tool that
  // needs some. The first unknown name ends the loop.
  for (const auto& [name, value] : arguments) {
    if (allowed.empty()) return refuse(MCPErrorCode::invalidInput, "This tool takes no arguments.");
    if (std::find(allowed.begin(), allowed.end(), name) != allowed.end()) continue;
    // Sorted in a copy so the message has a fixed order whatever the table's: for create_file it
    // lists content, name, request_id, space.
    std::vector<std::string_view> sorted(allowed.begin(), allowed.end());
    std::sort(sorted.begin(), sorted.end());
    return refuse(MCPErrorCode::invalidInput, "Unexpected argument; this tool takes " + join(sorted, ", ") + ".");
  }
  return {};
}

// On success, returns the space with a pointer into services_.spaces, so the pointer is good only
// while that map keeps the entry. The handlers that use it call it before checkArguments, so a
// forbidden space is reported ahead of an unexpected argument.
MCPService::Checked<std::pair<MCPSpace, const MCPSpaceSource*>> MCPService::spaceArgument(
    const Arguments& arguments, const MCPConnection& connection, CallLog& log) const {
  const std::string* text = stringArgument(arguments, "space");
  if (!text) return refuse(MCPErrorCode::invalidInput, "space must be a string: a space from list_spaces.");
  std::optional<MCPSpace> space = mcpSpaceFromRawValue(*text);
  // Recorded before the access check, so the log also names the space of a refused call. Text that
  // names no space leaves the log field alone.
  if (space) log.space = *space;
  // An unknown space, one not granted and meetings while not offered get the same answer, so the
  // reply doesn't reveal which it was.
  if (!space || !contains(connection.spaces, *space) || (*space == MCPSpace::meetings && !meetingsOffered())) {
    return refuse(MCPErrorCode::forbidden, "This connection has no access to that space.");
  }
  auto source = services_.spaces.find(*space);
  if (source == services_.spaces.end()) return refuse(MCPErrorCode::storageError, "Wrenfold can't open that space.");
  return std::pair{*space, &source->second};
}

MCPService::Checked<std::string> MCPService::nameArgument(const Arguments& arguments) {
  const std::string* name = stringArgument(arguments, "name");
  if (!name) return refuse(MCPErrorCode::invalidInput, "name must be a string: a file name from list_files.");
  if (!isListableName(*name)) {
    return refuse(MCPErrorCode::invalidInput, "name must be a file name: an .md name with no path, not hidden.");
  }
  return *name;
}

// Shared by nameArgument and listFiles, so a listed name also passes the name check when it is
// sent back to read_file.
bool MCPService::isListableName(std::string_view name) {
  return name.size() >= nameMinBytes && name.size() <= nameMaxBytes && name.ends_with(".md") &&
         !name.starts_with('.') && !hasUnsafeCharacter(name);
}

bool MCPService::hasUnsafeCharacter(std::string_view name) {
  // Tests code points, not bytes, because UTF-8 continuation bytes overlap the 0x80 to 0x9F range.
  // "À" is U+00C0, stored as C3 80: a byte test would reject it for the 80, while this one accepts
  // it.
  for (char32_t scalar : codePoints(name)) {
    // Both slash styles are refused, so a name can't carry a path. The ranges cover the control
    // characters: U+0000 to U+001F, then U+007F to U+009F.
    if (scalar == U'/' || scalar == U'\\' || scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F)) return true;
  }
  return false;
}

bool MCPService::isValidRequestID(std::string_view text) {
  if (text.size() < 16 || text.size() > 80) return false;
  // The ranges are spelled out so that the result doesn't depend on the locale and bytes of
  // non-ASCII characters fail. "request-0001-abcdef" passes with 19 characters.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// A hash of the whole file's bytes, front matter included. Creating and reading both use it, so an
// unchanged file keeps the revision its creation reported.
std::string MCPService::revision(std::string_view bytes) { return sha256Hex(bytes); }

// ---- Handlers -------------------------------------------------------------------------

MCPService::Checked<MCPRelayResponse> MCPService::listSpaces(const MCPRelayRequest& request,
                                                             const MCPConnection& connection) {
  if (auto checked = checkArguments(request.arguments, noArguments); !checked) {
    return propagate(checked);
  }
  // A copy, because the connection is const and the list is filtered and reordered below.
  std::vector<MCPSpace> spaces = connection.spaces;
  // Dropped here under the same condition spaceArgument refuses it, so the list doesn't offer a
  // space that the other tools would then deny.
  if (contains(spaces, MCPSpace::meetings) && !meetingsOffered()) std::erase(spaces, MCPSpace::meetings);
  // Sorted by the names the assistant sees, so the answer doesn't depend on the order in which the
  // connection stores its spaces.
  std::sort(spaces.begin(), spaces.end(), [](MCPSpace a, MCPSpace b) { return rawValue(a) < rawValue(b); });

  SpacesResult result;
  for (MCPSpace space : spaces) {
    result.spaces.push_back({.space = std::string(rawValue(space)),
                             .access = contains(connection.writeSpaces, space) ? "write" : "read",
                             .operations = operationsOf(space)});
  }
  return answer(result.toJson());
}

MCPService::Checked<MCPRelayResponse> MCPService::listFiles(const MCPRelayRequest& request,
                                                            const MCPConnection& connection, CallLog& log) {
  auto space = spaceArgument(request.arguments, connection, log);
  if (!space) return propagate(space);
  if (auto checked = checkArguments(request.arguments, listArguments); !checked) {
    return propagate(checked);
  }
  auto items = space->second->items();
  if (!items) return unreadableSpace();

  // Listable names only, the first of equal names, in byte order.
  std::vector<FilesResult::File> files;
  // Holds views into the names in items, so items must stay alive and unmodified while this set is
  // in use.
  std::set<std::string_view> seen;
  for (const MCPItem& item : *items) {
    // The listable test comes first, so skipped names never enter the set. For equal names the
    // insert fails and the earlier item's title is kept.
    if (!isListableName(item.name) || !seen.insert(item.name).second) continue;
    files.push_back({.name = item.name, .title = item.title});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });

  FilesResult result;
  result.space = std::string(rawValue(space->first));
  // Taken before the cut and true at exactly the limit as well, so it means the list is full, not
  // that something was left out. Sorting first makes the cut keep the lowest names.
  result.atLimit = files.size() >= listingLimit;
  if (files.size() > listingLimit) files.resize(listingLimit);
  result.files = std::move(files);
  return answer(result.toJson());
}

MCPService::Checked<MCPRelayResponse> MCPService::readFile(const MCPRelayRequest& request,
                                                           const MCPConnection& connection, CallLog& log) {
  auto space = spaceArgument(request.arguments, connection, log);
  if (!space) return propagate(space);
  if (auto checked = checkArguments(request.arguments, readArguments); !checked) {
    return propagate(checked);
  }
  auto name = nameArgument(request.arguments);
  if (!name) return propagate(name);

  auto read = space->second->read(*name);
  // Two layers: an error means the space could not be read, while an empty optional means it was
  // read and has no such file.
  if (!read) return unreadableSpace();
  if (!*read) return refuse(MCPErrorCode::notFound, "There is no such file in this space.");
  switch ((*read)->kind()) {
    case MCPFileRead::Kind::unreadable:
      return refuse(MCPErrorCode::invalidFile, "This file can't be read: it is over " + std::to_string(fileLimit) +
                                                   " bytes, not UTF-8 text, or not available.");
    case MCPFileRead::Kind::unsafe:
      return refuse(MCPErrorCode::unsafePath,
                    "This file is a hard link or not a regular file, so Wrenfold won't read it.");
    case MCPFileRead::Kind::bytes: break;
  }
  const std::string& bytes = (*read)->bytes();
  // Applied to the bytes even when the source reports a normal read. NUL needs its own search
  // because it is valid UTF-8.
  if (bytes.size() > fileLimit || bytes.find('\0') != std::string::npos || !isValidUtf8(bytes)) {
    return refuse(MCPErrorCode::invalidFile, "This file can't be read: it is over " + std::to_string(fileLimit) +
                                                 " bytes, contains NUL or is not UTF-8 text.");
  }
  FileResult result{.space = std::string(rawValue(space->first)),
                    .name = *name,
                    .content = bytes,
                    .revision = revision(bytes)};
  return MCPRelayResponse{.isError = false, .text = result.text()};
}

MCPService::Checked<MCPRelayResponse> MCPService::createFile(const MCPRelayRequest& request,
                                                             const MCPConnection& connection, CallLog& log) {
  auto space = spaceArgument(request.arguments, connection, log);
  if (!space) return propagate(space);
  // Being able to read a space is not enough: the space must support create, and the connection
  // must also hold write access, checked next.
  if (space->first != MCPSpace::notebook) {
    return refuse(MCPErrorCode::forbidden,
                  "The " + std::string(rawValue(space->first)) + " space only supports list and read.");
  }
  if (!contains(connection.writeSpaces, MCPSpace::notebook)) {
    return refuse(MCPErrorCode::forbidden,
                  "This connection can only read the " + std::string(rawValue(MCPSpace::notebook)) + " space.");
  }
  if (auto checked = checkArguments(request.arguments, createArguments); !checked) {
    return propagate(checked);
  }
  auto name = nameArgument(request.arguments);
  if (!name) return propagate(name);

  const std::string* content = stringArgument(request.arguments, "content");
  if (!content) return refuse(MCPErrorCode::invalidInput, "content must be a string: the note's text.");
  if (content->empty() || content->size() > fileLimit || content->find('\0') != std::string::npos) {
    return refuse(MCPErrorCode::invalidInput,
                  "content must be 1 to " + std::to_string(fileLimit) + " bytes of UTF-8 text, with no NUL.");
  }
  const std::string* requestID = stringArgument(request.arguments, "request_id");
  if (!requestID || !isValidRequestID(*requestID)) {
    return refuse(MCPErrorCode::invalidInput, "request_id must be 16 to 80 ASCII letters, digits, _ or -.");
  }

  const MCPSpaceSource& source = *space->second;
  if (!source.canCreate()) return refuse(MCPErrorCode::storageError, "Wrenfold can't add to that space.");
  // Prepares the item without adding it: an error means the space failed, an empty optional means
  // the name doesn't have the required form. Every refusal up to here happens before a receipt
  // exists, so the same identifier can be used again with corrected arguments.
  auto item = source.create(*name, *content, connection.name);
  if (!item) return unreadableSpace();
  if (!*item) {
    return refuse(MCPErrorCode::invalidInput,
                  "A new notebook file's name is <UTC yyyyMMdd'T'HHmmss'Z'>-<8 lowercase hex digits>.md, e.g. "
                  "20261101T093000Z-3fa94c2e.md.");
  }
  // Measures the finished file. Content of exactly fileLimit bytes passes the earlier check but
  // fails here once front matter is added to it.
  if ((*item)->bytes.size() > fileLimit) {
    return refuse(MCPErrorCode::invalidInput, "content is too long: with its front matter the file must stay within " +
                                                  std::to_string(fileLimit) + " bytes.");
  }
  return addWithReceipt(request, connection, *name, *requestID, **item, log);
}

// Refuses every call; the space is parsed only so that the log line can name it, without checking
// that the connection has access.
MCPService::Checked<MCPRelayResponse> MCPService::updateFile(const MCPRelayRequest& request, CallLog& log) {
  if (const std::string* text = stringArgument(request.arguments, "space")) {
    if (auto space = mcpSpaceFromRawValue(*text)) log.space = *space;
  }
  return refuse(MCPErrorCode::forbidden, "Wrenfold doesn't offer update_file: files are never changed.");
}

}  // namespace wf
