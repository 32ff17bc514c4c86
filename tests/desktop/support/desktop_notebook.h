#pragma once
// The notebook file of the application under test (in the group container
// of the environment's folders), read as a person's notes.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"

namespace wf::test {

// Every entry of the notebook file, of every day.
std::vector<Json> notebookEntries();
std::optional<Json> notebookEntryWithText(const std::string& text);
// The file's text, for a failure's message.
std::string notebookFileText();

}  // namespace wf::test
