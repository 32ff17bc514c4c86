#include "app/bridge/notebook_space_source.h"

#include <span>
#include <utility>

#include "app/bridge/mcp_virtual_file.h"
#include "platform/base/crypto.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf {
namespace {

constexpr std::string_view nameTimeFormat = "yyyyMMdd'T'HHmmss'Z'";
constexpr std::string_view frontMatterTimeFormat = "yyyy-MM-dd'T'HH:mm:ss'Z'";
constexpr std::size_t titleCharacters = 80;

const DateFormat& nameTimeFormatter() {
  static const DateFormat formatter = utcDateFormatter(nameTimeFormat);
  return formatter;
}

// ICU's \d takes any decimal digit; the round trip through the formatter
// below is what keeps the name to ASCII digits.
const Regex& newNoteNamePattern() {
  static const Regex pattern(R"(\A(\d{8}T\d{6}Z)-([0-9a-f]{8})\.md\z)");
  return pattern;
}

// The first 8 hexadecimal digits of the identifier in lower case.
std::string idPrefix(const Uuid& id) { return hexLower(std::span(id.bytes()).first(4)); }

// Whether `name` may be the entry's: the identifier digits before ".md" are
// compared first, so a lookup formats the time of few entries, not of all.
bool mayBeNamed(const NotebookEntry& entry, std::string_view name) {
  constexpr std::size_t suffixLength = 8 + 3;  // "3fa94c2e.md"
  if (name.size() < suffixLength) return false;
  std::string_view digits = name.substr(name.size() - suffixLength, 8);
  constexpr std::string_view hex = "0123456789abcdef";
  const Uuid::Bytes& bytes = entry.id.bytes();
  for (std::size_t i = 0; i < 4; ++i) {
    if (digits[2 * i] != hex[bytes[i] >> 4] || digits[2 * i + 1] != hex[bytes[i] & 0xF]) return false;
  }
  return true;
}

}  // namespace

std::string mcpFileName(const NotebookEntry& entry) {
  return nameTimeFormatter().format(wholeSeconds(entry.timestamp)) + "-" + idPrefix(entry.id) + ".md";
}

const NotebookEntry* findNotebookEntry(const NotebookDays& days, std::string_view name) {
  for (const auto& [day, entries] : days) {
    for (const NotebookEntry& entry : entries) {
      if (mayBeNamed(entry, name) && mcpFileName(entry) == name) return &entry;
    }
  }
  return nullptr;
}

bool notebookContainsFile(const NotebookDays& days, std::string_view name) {
  return findNotebookEntry(days, name) != nullptr;
}

MCPItem notebookItem(const NotebookEntry& entry) {
  std::string_view comment = entry.userComment ? trimWhiteSpaceAndNewlines(*entry.userComment) : std::string_view();
  return MCPItem{.name = mcpFileName(entry), .title = comment.empty() ? itemTitle(entry.text) : itemTitle(comment)};
}

std::string notebookMarkdown(const NotebookEntry& entry) {
  static const DateFormat captured = utcDateFormatter(frontMatterTimeFormat);
  std::string out = "---\n";
  out += "id: " + entry.id.lowercaseString() + "\n";
  out += "captured_utc: " + captured.format(wholeSeconds(entry.timestamp)) + "\n";
  out += "source_app: " + (entry.source ? jsonQuoted(entry.source->appName) : std::string("null")) + "\n";
  out += "source_url: " +
         (entry.source && entry.source->url ? jsonQuoted(*entry.source->url) : std::string("null")) + "\n";
  out += std::string("highlighted: ") + (entry.isHighlighted ? "true" : "false") + "\n";
  out += "comment: " + jsonQuoted(entry.userComment.value_or("")) + "\n";
  out += "---\n\n";
  out += entry.text;
  return out;
}

// Reads the text only as far as the title: a note of megabytes of empty
// rows costs what its blank start costs to pass over, and nothing is split.
std::optional<std::string> itemTitle(std::string_view text) {
  // Blank lines hold nothing but spaces and tabs, and what separates them
  // are newlines: the title begins at the first code point that is none of
  // these, after the spaces and tabs that start its line.
  const std::string_view rest = trimLeadingWhiteSpaceAndNewlines(text);
  if (rest.empty()) return std::nullopt;
  // Its characters up to the 80th, or to the end of its line (a line break
  // is always a character of its own).
  std::size_t end = 0;
  std::size_t characters = 0;
  forEachGrapheme(rest, [&](std::string_view character) {
    if (isNewline(*firstCodePoint(character))) return false;
    end = static_cast<std::size_t>(character.data() + character.size() - rest.data());
    return ++characters < titleCharacters;
  });
  const std::string_view title = rest.substr(0, end);
  // The line loses its trailing spaces and tabs before it is cut; they reach
  // into the title only when nothing else follows them on the line.
  const std::string_view trimmed = trimTrailingSpacesAndTabs(title);
  if (trimmed.size() == title.size()) return std::string(title);
  const std::string_view after = trimLeadingSpacesAndTabs(rest.substr(end));
  const bool lineGoesOn = !after.empty() && !isNewline(*firstCodePoint(after));
  return std::string(lineGoesOn ? title : trimmed);
}

std::optional<NotebookEntry> newNotebookEntry(std::string_view name, std::string_view content,
                                              std::string_view connectionName,
                                              const std::function<Uuid()>& makeIdentifier) {
  std::optional<RegexMatch> match = newNoteNamePattern().firstMatch(name);
  if (!match) return std::nullopt;
  std::string_view timeText = *match->group(1);
  std::optional<Date> captured = nameTimeFormatter().parse(timeText);
  if (!captured || nameTimeFormatter().format(*captured) != timeText) return std::nullopt;

  // The chosen 8 digits, then the rest of a fresh identifier from its first dash on.
  std::string idText = uppercased(*match->group(2)) + makeIdentifier().string().substr(8);
  std::optional<Uuid> id = Uuid::parse(idText);
  if (!id) return std::nullopt;

  NotebookEntry entry;
  entry.id = *id;
  entry.text = std::string(content);
  entry.timestamp = *captured;
  entry.isHighlighted = false;
  entry.source = NoteSource{.appName = std::string(connectionName), .bundleIdentifier = {}, .url = {}};
  return entry;
}

std::vector<MCPItem> NotebookSpace::items(const std::vector<NotebookEntry>& entries) {
  std::vector<MCPItem> items;
  items.reserve(entries.size());
  for (const NotebookEntry& entry : entries) items.push_back(notebookItem(entry));
  return items;
}

std::optional<MCPFileRead> NotebookSpace::read(const std::vector<NotebookEntry>& entries, std::string_view name) {
  for (const NotebookEntry& entry : entries) {
    if (mayBeNamed(entry, name) && mcpFileName(entry) == name) return MCPFileRead::content(notebookMarkdown(entry));
  }
  return std::nullopt;
}

std::optional<MCPNewItem> NotebookSpace::create(std::string_view name, std::string_view content,
                                                std::string_view connectionName, AppendIfNew appendIfNew) {
  std::optional<NotebookEntry> entry = newNotebookEntry(name, content, connectionName);
  if (!entry) return std::nullopt;
  std::string bytes = notebookMarkdown(*entry);
  return MCPNewItem{
      .bytes = std::move(bytes),
      .add = [entry = std::move(*entry), appendIfNew = std::move(appendIfNew)]() -> MCPSourceResult<bool> {
        return appendIfNew(entry);
      },
  };
}

MCPSpaceSource NotebookSpace::source(Entries entries, AppendIfNew appendIfNew) {
  return MCPSpaceSource{
      .items = [entries]() -> MCPSourceResult<std::vector<MCPItem>> { return items(entries()); },
      .read = [entries](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        return read(entries(), name);
      },
      .create = [appendIfNew = std::move(appendIfNew)](const std::string& name, const std::string& content,
                                                       const std::string& connectionName)
          -> MCPSourceResult<std::optional<MCPNewItem>> { return create(name, content, connectionName, appendIfNew); },
  };
}

}  // namespace wf
