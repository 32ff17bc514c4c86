/*
 * Reads the notebook file afresh on every call and flattens its object of day lists into one list
 * of entries, which the search by text walks.
 */
#include "tests/desktop/support/desktop_notebook.h"

#include <fstream>
#include <sstream>

#include "platform/base/paths.h"

namespace wf::test {

std::string notebookFileText() {
  std::ifstream in(Paths::fromProcessEnvironment().groupContainer() + "/notebook.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<Json> notebookEntries() {
  auto days = parseJson(notebookFileText());
  std::vector<Json> entries;
  // A file that is absent or does not parse gives no entries rather than an error.
  if (!days || !days->is_object()) return entries;
  for (const auto& [day, list] : days->items())
    for (const auto& entry : list) entries.push_back(entry);
  return entries;
}

std::optional<Json> notebookEntryWithText(const std::string& text) {
  for (const auto& entry : notebookEntries())
    if (entry.value("text", std::string()) == text) return entry;
  return std::nullopt;
}

}  // namespace wf::test
