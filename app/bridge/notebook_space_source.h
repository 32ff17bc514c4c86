#pragma once
// The notebook as assistants see it: every entry is one Markdown file that
// exists only virtually, named after its capture time and identifier, whose
// content is a front matter built from the entry followed by its text. The
// same naming rule runs backwards for a new note: the name an assistant
// chooses fixes the new entry's capture time and the start of its
// identifier, so the note is listed under exactly that name once added.
//
// Names, titles and contents are built on the calling (socket) thread; the
// entries and the add come from callbacks that do their work on the main
// thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/notebook/notebook_entry.h"
#include "app/notebook/notebook_file.h"
#include "platform/base/uuid.h"

namespace wf {

// "yyyyMMdd'T'HHmmss'Z'" of the capture time in UTC, cut to the second,
// then "-", the first 8 hexadecimal digits of the id in lower case, ".md":
// 20250314T093000Z-3fa94c2e.md. Names sort in capture order.
std::string mcpFileName(const NotebookEntry& entry);

// The first entry (days in key order, then entry order) listed under
// `name`; null when there is none. Only entries whose identifier begins
// with the name's eight digits have their name made.
const NotebookEntry* findNotebookEntry(const NotebookDays& days, std::string_view name);
// Whether any entry of any day is listed under `name`.
bool notebookContainsFile(const NotebookDays& days, std::string_view name);

// The front matter (id, capture time, source application and address,
// highlight, comment), one empty line, then the text exactly as stored.
std::string notebookMarkdown(const NotebookEntry& entry);

// The first line of `text` that is not blank (spaces and tabs trimmed),
// cut to 80 characters; none when every line is blank. Reads the text no
// further than the title and the spaces and tabs after it (and the little
// past them that shows where a character ends).
std::optional<std::string> itemTitle(std::string_view text);

// The entry a new note named `name` becomes, or none when the name is not
// "<UTC yyyyMMdd'T'HHmmss'Z'>-<8 lower-case hex digits>.md" with a time that
// really exists. The content is the text as given (a front matter of its own
// stays part of it); the connection's name becomes the source application.
std::optional<NotebookEntry> newNotebookEntry(std::string_view name, std::string_view content,
                                              std::string_view connectionName,
                                              const std::function<Uuid()>& makeIdentifier = Uuid::random);

// The entry's item: its name, titled by the comment when it is not blank,
// else by the text.
MCPItem notebookItem(const NotebookEntry& entry);

struct NotebookSpace {
  // Every entry of every day, in the application's order.
  using Entries = std::function<std::vector<NotebookEntry>()>;
  // Appends the entry unless one is already listed under its name: true
  // when added, false when the name is taken, an error when the note could
  // not be added or saved.
  using AppendIfNew = std::function<MCPSourceResult<bool>(const NotebookEntry&)>;

  // One item per entry, titled by the comment when it is not blank, else by
  // the text.
  static std::vector<MCPItem> items(const std::vector<NotebookEntry>& entries);
  // The first entry listed under `name`; none when there is none.
  static std::optional<MCPFileRead> read(const std::vector<NotebookEntry>& entries, std::string_view name);
  // The prepared note, or none when the name is not a new note's name.
  static std::optional<MCPNewItem> create(std::string_view name, std::string_view content,
                                          std::string_view connectionName, AppendIfNew appendIfNew);

  // The notebook space's source over the two callbacks.
  static MCPSpaceSource source(Entries entries, AppendIfNew appendIfNew);
};

}  // namespace wf
