/*
 * Drives an MCPService through a ServiceHarness and compares its answers, activity lines, notes
 * and receipts with exact expected values. Refusals come from one table of MessageCase rows: a
 * parameterised test builds a fresh harness with three connections, lets the row alter it, sends
 * one request and checks the error text and what was left behind. The plain tests after it cover
 * successful answers: the spaces offered, sorting and cutting of lists, name and identifier rules,
 * file content with its revision, and the fingerprint that ties a request_id to its arguments.
 * Rows share the helpers that build create_file arguments, so each changes a single detail of a
 * valid call.
 */
#include "app/bridge/mcp_service.h"

#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/mcp_service_test_support.h"
#include "platform/base/crypto.h"
#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "tests/support/case_name.h"

namespace wf {
namespace {

using test::errorBodyText;
using test::ServiceHarness;
using S = MCPSpace;

// Has the form create_file demands of a new note, a UTC time stamp, a hyphen and 8 lowercase hex
// digits, so a row using it gets past the name check. No note of this name exists until a test
// adds one, which is why read_file on it can expect not_found.
const std::string noteName = "20250314T093000Z-3fa94c2e.md";
// 19 characters, inside the allowed 16 to 80. The setups that plant a receipt and the final
// receipt lookup use this same value, so they concern the same request.
const std::string sampleRequestID = "request-0001-abcdef";

// The id must be a well-formed UUID, because the parse result is dereferenced unchecked. The text
// is a std::string rather than a char pointer so that a test can pass one with a NUL inside.
Shortcut snippet(const char* id, std::string label, std::string text) {
  return Shortcut(*Uuid::parse(id), 0, std::move(label), ShortcutAction::insertCustomText(std::move(text)), true);
}

// Who sends a request.
enum class Caller {
  writer,    // notebook (write), snippets, prompts, meetings
  reader,    // notebook and snippets, read only
  nobody,    // an empty token
  revoked,   // the token of a revoked connection
};

// One row of the refusal table. Rows use designated initialisers, which C++ requires in
// declaration order, so moving a field here breaks rows that name it. Fields with a default can be
// left out of a row.
struct MessageCase {
  const char* name;
  // Selects which token the test sends. It has no effect on rows with rawBytes, since those bytes
  // are sent without adding a token.
  Caller caller;
  // Either a tool call...
  std::string tool = "";
  // Defaults to an empty object, not null, because a request whose arguments are null or missing
  // is refused as unreadable before its tool is looked at.
  Json arguments = Json::object();
  // ...or these bytes as they are.
  std::optional<std::string> rawBytes = std::nullopt;
  // Expected twice: as the code in the error answer and as the result in the activity line.
  std::string code;
  // Compared as a whole sentence, so any rewording in the service has to be repeated here.
  std::string message;
  // What the activity line shows; no line at all for undecodable requests.
  bool recorded = true;
  // Can differ from the tool sent: a name the service doesn't have, such as List_spaces or
  // delete_everything, is logged as "unknown", so text made up by a caller stays out of the log.
  std::string loggedTool = "";
  // Set when the argument names a real space, even one the connection may not use: prompts is
  // logged for a reader without access to it. It stays empty for a missing, non-string or misspelt
  // space, and for a refused token even when the arguments name the notebook.
  std::optional<S> loggedSpace = std::nullopt;
  // Runs after the connections and sources exist and before the notes are counted. It returns void
  // because ASSERT_TRUE inside it needs that; a failed assertion there leaves only the lambda, not
  // the test.
  std::function<void(ServiceHarness&)> setup = nullptr;
};

// A create_file call that is valid in every argument by default. Rows replace one value through
// the parameters, or through withArgument when the value must be missing, of another type or under
// an extra key.
Json createArguments(std::string content = "A note", std::string name = noteName,
                     std::string requestID = sampleRequestID) {
  // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
  // array of arrays.
  return Json{{"space", "notebook"}, {"name", name}, {"content", content}, {"request_id", requestID}};
}

// Takes the arguments by value and returns the changed copy. A discarded value is the signal to
// erase the key, which leaves JSON null free to be sent as a real value.
Json withArgument(Json arguments, const std::string& key, Json value) {
  if (value.is_discarded()) {
    arguments.erase(key);
  } else {
    // Replaces an existing key or adds a new one; the overwrite flag row relies on the adding.
    arguments[key] = std::move(value);
  }
  return arguments;
}
// Marks an argument to leave out: withArgument(createArguments(), "request_id", removed) gives a
// call with space, name and content only.
const Json removed = Json(Json::value_t::discarded);

// Several rows break two rules at once to pin which check comes first. A revoked token with an
// unknown tool is unauthorized, not invalid_input, and a read-only connection that also lacks a
// request_id is told it can only read. Reordering checks in the service therefore shows up here as
// a different code or sentence.
std::vector<MessageCase> messageCases() {
  // Exactly the content limit. With one more byte the content check refuses it. Unchanged, it
  // passes that check but is refused later, since the front matter pushes the finished file over
  // the same 262144 bytes. Written to disk with an extra "!", it makes a prompt file of 262145
  // bytes.
  const std::string big(262144, 'x');
  // Expected both from read_file for a hidden name and from create_file for a name with a path, so
  // the two tools must refuse bad names in the same words.
  const std::string nameMessage = "name must be a file name: an .md name with no path, not hidden.";
  // One sentence answers empty content, content with a NUL and content one byte over the limit. A
  // missing or non-string content gets another sentence.
  const std::string contentSize = "content must be 1 to 262144 bytes of UTF-8 text, with no NUL.";
  // Unlike content, a missing or numeric request_id gets this same sentence as one of wrong length
  // or with a wrong character.
  const std::string requestIDMessage = "request_id must be 16 to 80 ASCII letters, digits, _ or -.";
  // Every undecodable request gets this one sentence, whether the JSON is broken, a field has the
  // wrong type or the bytes aren't UTF-8, so the answer doesn't tell which it was.
  const std::string unreadable = "Wrenfold couldn't read the request.";
  // Expected for a snippet holding NUL and also for a prompt that isn't UTF-8. The oversized
  // prompt file has a different sentence, ending in "or not available", so the two must not be
  // merged.
  const std::string containsNul = "This file can't be read: it is over 262144 bytes, contains NUL or is not UTF-8 text.";
  return {
      // ---- Undecodable requests ----
      {.name = "not JSON", .caller = Caller::writer, .rawBytes = "{\"token\":", .code = "invalid_input",
       .message = unreadable, .recorded = false},
      {.name = "no bytes", .caller = Caller::writer, .rawBytes = "", .code = "invalid_input", .message = unreadable,
       .recorded = false},
      {.name = "arguments missing", .caller = Caller::writer, .rawBytes = R"({"token":"t","tool":"list_spaces"})",
       .code = "invalid_input", .message = unreadable, .recorded = false},
      {.name = "arguments null", .caller = Caller::writer,
       .rawBytes = R"({"token":"t","tool":"list_spaces","arguments":null})", .code = "invalid_input",
       .message = unreadable, .recorded = false},
      {.name = "arguments an array", .caller = Caller::writer,
       .rawBytes = R"({"token":"t","tool":"list_spaces","arguments":[]})", .code = "invalid_input",
       .message = unreadable, .recorded = false},
      {.name = "token a number", .caller = Caller::writer, .rawBytes = R"({"token":1,"tool":"x","arguments":{}})",
       .code = "invalid_input", .message = unreadable, .recorded = false},
      {.name = "not UTF-8", .caller = Caller::writer,
       .rawBytes = "{\"token\":\"\xff\",\"tool\":\"list_spaces\",\"arguments\":{}}", .code = "invalid_input",
       .message = unreadable, .recorded = false},

      // ---- Authentication ----
      {.name = "empty token", .caller = Caller::nobody, .tool = "list_files", .arguments = {{"space", "notebook"}},
       .code = "unauthorized",
       .message = "This connection's token isn't valid; it may have been revoked. Add a connection in Wrenfold "
                  "Settings > Connections.",
       .loggedTool = "list_files"},
      {.name = "revoked token", .caller = Caller::revoked, .tool = "delete_everything", .code = "unauthorized",
       .message = "This connection's token isn't valid; it may have been revoked. Add a connection in Wrenfold "
                  "Settings > Connections.",
       .loggedTool = "unknown"},

      // ---- Tools and argument names ----
      {.name = "unknown tool", .caller = Caller::writer, .tool = "List_spaces", .code = "invalid_input",
       .message = "Wrenfold has no such tool.", .loggedTool = "unknown"},
      {.name = "update_file", .caller = Caller::writer, .tool = "update_file",
       .arguments = {{"space", "notebook"}, {"name", noteName}}, .code = "forbidden",
       .message = "Wrenfold doesn't offer update_file: files are never changed.", .loggedTool = "update_file",
       .loggedSpace = S::notebook},
      {.name = "list_spaces with an argument", .caller = Caller::writer, .tool = "list_spaces",
       .arguments = {{"space", nullptr}}, .code = "invalid_input", .message = "This tool takes no arguments.",
       .loggedTool = "list_spaces"},
      {.name = "list_files with a cursor", .caller = Caller::writer, .tool = "list_files",
       .arguments = {{"space", "notebook"}, {"cursor", "2"}}, .code = "invalid_input",
       .message = "Unexpected argument; this tool takes space.", .loggedTool = "list_files",
       .loggedSpace = S::notebook},
      {.name = "read_file with a range", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "notebook"}, {"name", noteName}, {"offset", 3}}, .code = "invalid_input",
       .message = "Unexpected argument; this tool takes name, space.", .loggedTool = "read_file",
       .loggedSpace = S::notebook},
      {.name = "create_file with an overwrite flag", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "overwrite", true), .code = "invalid_input",
       .message = "Unexpected argument; this tool takes content, name, request_id, space.",
       .loggedTool = "create_file", .loggedSpace = S::notebook},

      // ---- The space argument ----
      {.name = "space missing", .caller = Caller::writer, .tool = "list_files", .code = "invalid_input",
       .message = "space must be a string: a space from list_spaces.", .loggedTool = "list_files"},
      {.name = "space a number", .caller = Caller::writer, .tool = "list_files", .arguments = {{"space", 3}},
       .code = "invalid_input", .message = "space must be a string: a space from list_spaces.",
       .loggedTool = "list_files"},
      {.name = "space capitalised", .caller = Caller::writer, .tool = "list_files",
       .arguments = {{"space", "Notebook"}}, .code = "forbidden",
       .message = "This connection has no access to that space.", .loggedTool = "list_files"},
      {.name = "space not granted", .caller = Caller::reader, .tool = "read_file",
       .arguments = {{"space", "prompts"}, {"name", "a.md"}}, .code = "forbidden",
       .message = "This connection has no access to that space.", .loggedTool = "read_file",
       .loggedSpace = S::prompts},
      {.name = "meetings granted while the switch is off", .caller = Caller::writer, .tool = "list_files",
       .arguments = {{"space", "meetings"}}, .code = "forbidden",
       .message = "This connection has no access to that space.", .loggedTool = "list_files",
       .loggedSpace = S::meetings, .setup = [](ServiceHarness& h) { h.meetingsEnabled = false; }},
      {.name = "space without a source", .caller = Caller::writer, .tool = "list_files",
       .arguments = {{"space", "snippets"}}, .code = "storage_error", .message = "Wrenfold can't open that space.",
       .loggedTool = "list_files", .loggedSpace = S::snippets,
       .setup = [](ServiceHarness& h) { h.sources->erase(S::snippets); }},

      // ---- The name argument ----
      {.name = "name missing", .caller = Caller::writer, .tool = "read_file", .arguments = {{"space", "notebook"}},
       .code = "invalid_input", .message = "name must be a string: a file name from list_files.",
       .loggedTool = "read_file", .loggedSpace = S::notebook},
      {.name = "name an array", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "notebook"}, {"name", Json::array({"a.md"})}}, .code = "invalid_input",
       .message = "name must be a string: a file name from list_files.", .loggedTool = "read_file",
       .loggedSpace = S::notebook},
      {.name = "hidden name", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "notebook"}, {"name", ".draft.md"}}, .code = "invalid_input", .message = nameMessage,
       .loggedTool = "read_file", .loggedSpace = S::notebook},
      {.name = "name with a path", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "name", "notes/" + noteName), .code = "invalid_input",
       .message = nameMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},

      // ---- Reading ----
      {.name = "no such file", .caller = Caller::reader, .tool = "read_file",
       .arguments = {{"space", "notebook"}, {"name", noteName}}, .code = "not_found",
       .message = "There is no such file in this space.", .loggedTool = "read_file", .loggedSpace = S::notebook},
      {.name = "file too large on disk", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "prompts"}, {"name", "big.md"}}, .code = "invalid_file",
       .message = "This file can't be read: it is over 262144 bytes, not UTF-8 text, or not available.",
       .loggedTool = "read_file", .loggedSpace = S::prompts,
       .setup =
           [big](ServiceHarness& h) { h.notebookHarness.home.write("prompts/big/SKILL.md", big + "!"); }},
      {.name = "hard link", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "prompts"}, {"name", "linked.md"}}, .code = "unsafe_path",
       .message = "This file is a hard link or not a regular file, so Wrenfold won't read it.",
       .loggedTool = "read_file", .loggedSpace = S::prompts,
       .setup =
           [](ServiceHarness& h) {
             // The file is well formed and small, so the second name given to it by link is the
             // only ground for the refusal. That name lies outside the prompts folder, which shows
             // that the file is refused even when the other link isn't in the space.
             std::string file = h.notebookHarness.home.write("prompts/linked/SKILL.md", "---\nname: L\n---\n");
             ::link(file.c_str(), (h.notebookHarness.home / "second-link").c_str());
           }},
      {.name = "file holding NUL", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "snippets"}, {"name", "c0ffee00.md"}}, .code = "invalid_file", .message = containsNul,
       .loggedTool = "read_file", .loggedSpace = S::snippets,
       .setup =
           [](ServiceHarness& h) {
             // The explicit length 3 keeps the NUL and the b; built from the bare literal, the
             // string would end at the NUL and hold just "a". The file is read as c0ffee00.md, the
             // first eight digits of the UUID in lower case.
             h.shortcuts = {snippet("C0FFEE00-0000-4000-8000-000000000001", "Nul", std::string("a\0b", 3))};
           }},
      {.name = "file not UTF-8", .caller = Caller::writer, .tool = "read_file",
       .arguments = {{"space", "prompts"}, {"name", "latin1.md"}}, .code = "invalid_file", .message = containsNul,
       .loggedTool = "read_file", .loggedSpace = S::prompts,
       .setup =
           [](ServiceHarness& h) { h.notebookHarness.home.write("prompts/latin1/SKILL.md", "caf\xE9"); }},
      {.name = "a source failing of its own", .caller = Caller::writer, .tool = "list_files",
       .arguments = {{"space", "prompts"}}, .code = "storage_error", .message = "Wrenfold couldn't read the space.",
       .loggedTool = "list_files", .loggedSpace = S::prompts,
       .setup =
           [](ServiceHarness& h) {
             (*h.sources)[S::prompts].items = []() -> MCPSourceResult<std::vector<MCPItem>> {
               // The source's own words must not reach the caller: the expected answer is the
               // general sentence that the space couldn't be read.
               return std::unexpected(MCPSourceError{"the folder went away"});
             };
           }},

      // ---- Creating: the checks, in order ----
      {.name = "create in snippets", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "space", "snippets"), .code = "forbidden",
       .message = "The snippets space only supports list and read.", .loggedTool = "create_file",
       .loggedSpace = S::snippets},
      {.name = "create in prompts", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "space", "prompts"), .code = "forbidden",
       .message = "The prompts space only supports list and read.", .loggedTool = "create_file",
       .loggedSpace = S::prompts},
      {.name = "read-only connection, request_id missing too", .caller = Caller::reader, .tool = "create_file",
       .arguments = withArgument(createArguments(), "request_id", removed), .code = "forbidden",
       .message = "This connection can only read the notebook space.", .loggedTool = "create_file",
       .loggedSpace = S::notebook},
      {.name = "content missing", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "content", removed), .code = "invalid_input",
       .message = "content must be a string: the note's text.", .loggedTool = "create_file",
       .loggedSpace = S::notebook},
      {.name = "content a number", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "content", 12), .code = "invalid_input",
       .message = "content must be a string: the note's text.", .loggedTool = "create_file",
       .loggedSpace = S::notebook},
      {.name = "content empty", .caller = Caller::writer, .tool = "create_file", .arguments = createArguments(""),
       .code = "invalid_input", .message = contentSize, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "content holding NUL", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(std::string("a\0b", 3)), .code = "invalid_input", .message = contentSize,
       .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "content one byte over", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(big + "x"), .code = "invalid_input", .message = contentSize,
       .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "request_id missing", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "request_id", removed), .code = "invalid_input",
       .message = requestIDMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "request_id of 15 characters", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments("A note", noteName, std::string(15, 'a')), .code = "invalid_input",
       .message = requestIDMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "request_id of 81 characters", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments("A note", noteName, std::string(81, 'a')), .code = "invalid_input",
       .message = requestIDMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "request_id with a dot", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments("A note", noteName, "request.0001-abcdef"), .code = "invalid_input",
       .message = requestIDMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "request_id a number", .caller = Caller::writer, .tool = "create_file",
       .arguments = withArgument(createArguments(), "request_id", 12345678901234567), .code = "invalid_input",
       .message = requestIDMessage, .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "notebook source that cannot create", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(), .code = "storage_error", .message = "Wrenfold can't add to that space.",
       .loggedTool = "create_file", .loggedSpace = S::notebook,
       .setup = [](ServiceHarness& h) { (*h.sources)[S::notebook].create = nullptr; }},
      {.name = "not a new note's name", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments("A note", "ideas.md"), .code = "invalid_input",
       .message = "A new notebook file's name is <UTC yyyyMMdd'T'HHmmss'Z'>-<8 lowercase hex digits>.md, e.g. "
                  "20261101T093000Z-3fa94c2e.md.",
       .loggedTool = "create_file", .loggedSpace = S::notebook},
      {.name = "content fits but the file does not", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(big), .code = "invalid_input",
       .message = "content is too long: with its front matter the file must stay within 262144 bytes.",
       .loggedTool = "create_file", .loggedSpace = S::notebook},

      // ---- Creating: receipts and the add ----
      {.name = "request_id used with other arguments", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(), .code = "request_conflict",
       .message = "This request_id was already used with other arguments.", .loggedTool = "create_file",
       .loggedSpace = S::notebook,
       .setup =
           [](ServiceHarness& h) {
             // The planted fingerprint has the 64 characters of a real one but doesn't match this
             // call, so the service must report a conflict. Index 0 has to be the Writer
             // connection, because a receipt belongs to a connection as well as to a request_id.
             ASSERT_TRUE(
                 h.receipts.begin(h.connections.connections()[0].id, sampleRequestID, std::string(64, '0'), Date{}));
           }},
      {.name = "earlier request unfinished", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(), .code = "uncertain_write",
       .message = "An earlier request with this request_id didn't finish, so Wrenfold can't tell whether it added "
                  "the file. List the space to check.",
       .loggedTool = "create_file", .loggedSpace = S::notebook,
       .setup =
           [](ServiceHarness& h) {
             // Here the fingerprint is computed from the very arguments the row sends, so the
             // receipt matches the call. It was begun and never finished, which must give
             // uncertain_write rather than a second attempt at adding the note.
             ASSERT_TRUE(h.receipts.begin(
                 h.connections.connections()[0].id, sampleRequestID,
                 MCPService::requestFingerprint("create_file", test::argumentsOf(createArguments())), Date{}));
           }},
      {.name = "the notebook cannot be saved", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(), .code = "storage_error", .message = "Wrenfold couldn't add the file.",
       .loggedTool = "create_file", .loggedSpace = S::notebook,
       .setup =
           [](ServiceHarness& h) { h.notebookHarness.ops.failCall(test::ScriptedFileOps::Call::renameat); }},
      {.name = "a note of that name exists", .caller = Caller::writer, .tool = "create_file",
       .arguments = createArguments(), .code = "already_exists",
       .message = "A file with this name already exists; Wrenfold never overwrites.", .loggedTool = "create_file",
       .loggedSpace = S::notebook,
       .setup =
           [](ServiceHarness& h) {
             // Shares only its name with the note the row tries to create. The differing title
             // shows that the name alone decides already_exists.
             NotebookEntry existing = *newNotebookEntry(noteName, "Earlier", "Someone");
             // Added during setup, so it is part of the count taken before the call and the later
             // comparison still expects no change.
             ASSERT_TRUE(h.notebook->appendEntry(existing));
           }},
  };
}

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// MessageCase. Printing just the name keeps 262144-byte contents out of failure messages.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Holds nothing but the parameter. The harness is a local of the test body, so no receipt, note or
// activity line carries over between rows.
class MCPServiceMessageTest : public ::testing::TestWithParam<MessageCase> {};

// Whatever the refusal, four things are checked: the answer, the activity line, the number of
// notes and, for most codes, that no receipt remains.
TEST_P(MCPServiceMessageTest, AnswersWithItsCodeAndExactSentence) {
  const MessageCase& c = GetParam();
  ServiceHarness h;
  // Must be added first, because the receipt setups take the connection at index 0. It is granted
  // all four spaces, so a refusal for this caller comes from something other than a missing grant.
  auto writer = h.addConnection("Writer", {S::notebook, S::snippets, S::prompts, S::meetings}, true);
  // Has neither prompts nor meetings, which the "space not granted" row depends on, and no write
  // access, which the read-only row depends on.
  auto reader = h.addConnection("Reader", {S::notebook, S::snippets}, false);
  auto revoked = h.addConnection("Gone", {S::notebook}, true);
  // Revoked after its token was handed out, so the test sends a token that was once good rather
  // than one that never existed.
  ASSERT_TRUE(h.connections.revoke(revoked.connection.id));
  // Stored before the setup runs so that a row can erase a source or replace one of its functions.
  // The row that turns meetings off does so after this point, so the switch has to take effect
  // without the sources being built again.
  h.sources = h.spaces();
  if (c.setup) c.setup(h);
  // Counted after the setup, since one row adds a note of its own there.
  const std::size_t notesBefore = h.notebookEntries().size();

  std::string token;
  // Stays empty for the callers whose token is refused, as no connection can be named for them.
  std::optional<std::string> connectionName;
  switch (c.caller) {
    case Caller::writer: token = writer.token, connectionName = "Writer"; break;
    case Caller::reader: token = reader.token, connectionName = "Reader"; break;
    case Caller::nobody: break;
    case Caller::revoked: token = revoked.token; break;
  }

  DiagnosticCapture diagnostics;
  // The test is whether rawBytes is set, not whether it has content: the "no bytes" row sets an
  // empty string, which must be sent as an empty request and not turned into a tool call.
  MCPRelayResponse response = c.rawBytes ? h.respondTo(*c.rawBytes) : h.call(token, c.tool, c.arguments);
  EXPECT_TRUE(response.isError);
  EXPECT_EQ(response.text, errorBodyText(c.code, c.message));

  const auto& lines = h.activityLines();
  if (!c.recorded) {
    EXPECT_TRUE(lines.empty());
  } else {
    // An ASSERT, so that the test stops before lines[0] is read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tool, c.loggedTool);
    EXPECT_EQ(lines[0].space, c.loggedSpace);
    EXPECT_EQ(lines[0].result, c.code);
    // A revoked connection isn't named in the log even though its token once belonged to "Gone".
    EXPECT_EQ(lines[0].connection, c.code == "unauthorized" ? std::nullopt : connectionName);
  }
  // A refusal adds nothing, and leaves no receipt of its own.
  EXPECT_EQ(h.notebookEntries().size(), notesBefore);
  // For the first two codes the setup itself planted a receipt, so one is bound to be found, and
  // for already_exists no claim is made. All other codes are checked, including storage_error:
  // when the rename fails, no receipt may stay behind, or a retry with the same request_id would
  // run into it.
  if (c.code != "request_conflict" && c.code != "uncertain_write" && c.code != "already_exists") {
    EXPECT_FALSE(h.receipts.receipt(writer.connection.id, sampleRequestID));
  }
}

// GoogleTest needs unique test names within the suite, so no two rows may have names that come out
// the same.
INSTANTIATE_TEST_SUITE_P(EveryRefusal, MCPServiceMessageTest, ::testing::ValuesIn(messageCases()),
                         test::CaseName{});

// ---- Answers ------------------------------------------------------------------------------

TEST(MCPServiceTest, ListSpacesGivesTheOfferedSpacesInByteOrderWithAccessAndOperations) {
  ServiceHarness h;
  // Granted as snippets, notebook but expected as notebook, snippets, which shows that the order
  // comes from sorting and not from the grant.
  auto both = h.addConnection("Both", {S::snippets, S::notebook}, true);
  auto all = h.addConnection("All", {S::meetings, S::prompts, S::snippets, S::notebook}, false);

  // Access depends on both the connection and the space: this connection may write, yet snippets
  // still says "read" because that space can't be written.
  EXPECT_EQ(h.call(both.token, "list_spaces").text,
            R"({"spaces":[{"access":"write","operations":["list","read","create"],"space":"notebook"},)"
            R"({"access":"read","operations":["list","read"],"space":"snippets"}]})");

  // The notebook lists "create" even for this read-only connection. Operations describe what the
  // space supports, access what the connection may do, so a client has to look at both.
  EXPECT_EQ(h.call(all.token, "list_spaces").text,
            R"({"spaces":[{"access":"read","operations":["list","read"],"space":"meetings"},)"
            R"({"access":"read","operations":["list","read","create"],"space":"notebook"},)"
            R"({"access":"read","operations":["list","read"],"space":"prompts"},)"
            R"({"access":"read","operations":["list","read"],"space":"snippets"}]})");
  // The connection keeps its grant for meetings; turning the switch off is enough to hide the
  // space from the next answer.
  h.meetingsEnabled = false;
  EXPECT_EQ(h.call(all.token, "list_spaces").text.find("meetings"), std::string::npos);

  const auto& lines = h.activityLines();
  ASSERT_EQ(lines.size(), 3u);
  // The newest line comes first: index 0 is the last of the three calls, made by "All", although
  // "Both" called before it.
  EXPECT_EQ(lines[0].tool, "list_spaces");
  EXPECT_EQ(lines[0].space, std::nullopt);
  EXPECT_EQ(lines[0].spaceLabel(), "all");
  EXPECT_EQ(lines[0].result, "ok");
  EXPECT_EQ(lines[0].connection, "All");
}

// A source that lists the given names, titled by themselves.
MCPSpaceSource listing(std::vector<std::string> names) {
  // The lambda holds its own copy of the names, because the source is called long after this
  // function has returned.
  return MCPSpaceSource{
      .items =
          [names]() -> MCPSourceResult<std::vector<MCPItem>> {
        std::vector<MCPItem> items;
        // The name "untitled.md" is special to this helper: it gives an item without a title, so
        // that a test can see how a missing title is written.
        for (const auto& name : names) items.push_back({name, name == "untitled.md" ? std::nullopt : std::optional(name)});
        return items;
      },
      .read = [](const std::string&) -> MCPSourceResult<std::optional<MCPFileRead>> { return std::nullopt; },
      .create = {},
  };
}

// Adding 1000 keeps four digits for i from 0 to 8999, so byte order equals number order. 9 and 10
// give f1009.md and f1010.md; without the offset, f9.md would sort after f10.md.
std::string nameNumber(int i) {
  std::string digits = std::to_string(1000 + i);
  return "f" + digits + ".md";
}

TEST(MCPServiceTest, ListFilesFiltersSortsAndCutsAtTwoHundred) {
  struct Case {
    const char* name;
    int count;
    // True at exactly 200 names as well, where nothing is cut. The flag says that the limit was
    // reached, not that names are missing.
    bool atLimit;
  };
  for (const Case& c : {Case{"199 names", 199, false}, Case{"200 names", 200, true}, Case{"250 names", 250, true}}) {
    SCOPED_TRACE(c.name);
    ServiceHarness h;
    auto reader = h.addConnection("Reader", {S::snippets}, false);
    std::vector<std::string> names;
    // Names go in from last to first so that sorting must come before cutting. With 250 names the
    // first 200 given are f1249 down to f1050; cutting those first would make f1050.md the first
    // answer instead of f1000.md.
    for (int i = c.count - 1; i >= 0; --i) names.push_back(nameNumber(i));
    h.sources = h.spaces();
    (*h.sources)[S::snippets] = listing(names);

    auto body = parseJson(h.call(reader.token, "list_files", {{"space", "snippets"}}).text).value();
    // Stops the test here on a wrong size, before the first and last elements are read from what
    // could be an empty array.
    ASSERT_EQ(body["files"].size(), std::min(c.count, 200));
    EXPECT_EQ(body["at_limit"], c.atLimit);
    EXPECT_EQ(body["files"][0]["name"], nameNumber(0));
    // For 250 names this is f1199.md, the 200th in sorted order.
    EXPECT_EQ(body["files"].back()["name"], nameNumber(std::min(c.count, 200) - 1));
  }
}

// Of 14 names given, 7 remain. Dropped are the second a.md, the bare .md, the upper-case ending,
// the path, the backslash, the control character U+0085 and the name of 256 bytes; the one of 252
// + 3 = 255 bytes stays.
TEST(MCPServiceTest, ListFilesKeepsListableNamesOnceInByteOrder) {
  ServiceHarness h;
  auto reader = h.addConnection("Reader", {S::snippets}, false);
  h.sources = h.spaces();
  (*h.sources)[S::snippets] =
      listing({"b.md", "a.md", ".md", "untitled.md", "a.md", "\u00e9.md", "Z.md", "x.MD", "notes/c.md", "ab.md",
               std::string(252, 'n') + ".md", std::string(253, 'n') + ".md", "back\\slash.md", "nel\u0085.md"});

  // Byte order puts Z (0x5A) before a (0x61), and é, whose first UTF-8 byte is 0xC3, after every
  // ASCII name. An item without a title has no title key at all, rather than a null.
  EXPECT_EQ(h.call(reader.token, "list_files", {{"space", "snippets"}}).text,
            R"({"at_limit":false,"files":[{"name":"Z.md","title":"Z.md"},{"name":"a.md","title":"a.md"},)"
            R"({"name":"ab.md","title":"ab.md"},{"name":"b.md","title":"b.md"},)"
            R"({"name":")" + std::string(252, 'n') + R"(.md","title":")" + std::string(252, 'n') + R"(.md"},)"
            R"({"name":"untitled.md"},{"name":"é.md","title":"é.md"}],"space":"snippets"})");
}

TEST(MCPServiceTest, ListableNamesAndRequestIdentifiers) {
  struct NameCase {
    std::string name;
    bool listable;
  };
  // The length limit is 255 bytes with the ending included. U+0085 takes two bytes in UTF-8,
  // neither of them an ASCII control, so a check for ASCII control bytes alone would let it pass.
  // Spaces and accented letters are allowed.
  const NameCase names[] = {
      {"a.md", true},        {".md", false},          {std::string(252, 'x') + ".md", true},
      {std::string(253, 'x') + ".md", false},         {".draft.md", false},
      {"notes/a.md", false}, {"x.MD", false},         {"a\\b.md", false},
      {"a\u0085b.md", false}, {"tab\t.md", false},    {"del\x7f.md", false},
      {"caf\u00e9 notes.md", true},                   {"a.md.txt", false},
  };
  for (const NameCase& c : names) EXPECT_EQ(MCPService::isListableName(c.name), c.listable) << c.name;

  struct IdCase {
    std::string id;
    bool valid;
  };
  // The id ending in a newline has 17 characters, a permitted length, so the newline alone must
  // make it fail; a pattern whose end anchor tolerates a final newline would accept it. The one
  // starting with é is long enough too and fails only for not being ASCII.
  const IdCase ids[] = {
      {std::string(16, 'a'), true},  {std::string(80, 'Z'), true}, {std::string(15, 'a'), false},
      {std::string(81, 'a'), false}, {"abc_DEF-0123456789", true},  {"abc.DEF-0123456789", false},
      {"abcdefghijklmnop\n", false}, {"\u00e9bcdefghijklmnop", false},
  };
  for (const IdCase& c : ids) EXPECT_EQ(MCPService::isValidRequestID(c.id), c.valid) << c.id;
}

TEST(MCPServiceTest, ReadFileAnswersTheContentWithItsRevision) {
  ServiceHarness h;
  auto reader = h.addConnection("Reader", {S::snippets}, false);
  h.shortcuts = {snippet("C0FFEE00-0000-4000-8000-000000000001", "Paths", "see a/b and \"c\"")};
  // The whole text of the file as served: front matter with the label, a blank line, then the
  // snippet. The revision is the SHA-256 of all of this, not of the snippet's text alone, so a new
  // label changes it too.
  const std::string content = "---\nlabel: \"Paths\"\n---\n\nsee a/b and \"c\"";

  MCPRelayResponse response = h.call(reader.token, "read_file", {{"space", "snippets"}, {"name", "c0ffee00.md"}});
  EXPECT_FALSE(response.isError);
  // Keys are in alphabetical order, quotes and newlines are escaped, and the slash is left as it
  // is.
  EXPECT_EQ(response.text, R"({"content":"---\nlabel: \"Paths\"\n---\n\nsee a/b and \"c\"","name":"c0ffee00.md",)"
                           R"("revision":")" + sha256Hex(content) + R"(","space":"snippets"})");
  const auto& lines = h.activityLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].result, "ok");
  EXPECT_EQ(lines[0].space, S::snippets);
}

// The answer of read_file is written directly, the same text the JSON
// writer makes of its body.
TEST(MCPServiceTest, AFileAnswerIsTheJsonWritersText) {
  // Chosen for the places where two writers could differ: nothing to escape, short escapes,
  // control bytes, DEL, characters beyond ASCII, a long plain run with its escapes only at the
  // end, and bytes that aren't UTF-8, which both must treat alike.
  const std::string contents[] = {"", "plain", "tab\tquote\"slash/back\\ \x01\x1f\x7f é 😀 \u2028",
                                  std::string(5000, 'x') + "\n\"end\"", "not UTF-8 \xff\xfe"};
  for (const std::string& content : contents) {
    MCPService::FileResult result{
        .space = "notebook", .name = "20250314T093000Z-3fa94c2e.md", .content = content, .revision = "ab"};
    EXPECT_EQ(result.text(), MCPService::jsonText(result.toJson()));
  }
}

TEST(MCPServiceTest, EachSpaceListsAndReadsThroughItsSource) {
  ServiceHarness h;
  auto all = h.addConnection("All", {S::notebook, S::snippets, S::prompts, S::meetings}, true);
  ASSERT_TRUE(h.notebook->appendEntry(*newNotebookEntry(noteName, "Noted", "Someone")));
  h.shortcuts = {snippet("C0FFEE00-0000-4000-8000-000000000001", "Sig", "Best")};
  // The folder gives the file its name, summarise.md, while the name in the front matter gives the
  // title.
  h.notebookHarness.home.write("prompts/summarise/SKILL.md", "---\nname: Summarise\n---\nSum it up.");
  Meeting meeting;
  meeting.uid = "m1";
  meeting.title = "Standup";
  // This is 09:30 UTC on 2025-03-14, in agreement with the date set below; the end is 900 seconds
  // later, at 09:45.
  meeting.start = Date::fromUnix(1741944600);
  meeting.end = Date::fromUnix(1741945500);
  // Present from the start, so their absence from the first read can only come from the switch.
  meeting.attendees = std::vector<std::string>{"Ada"};
  meeting.date = "2025-03-14";
  h.meetings = {meeting};
  // Worked out in UTC, so the listing must use UTC as well to arrive at the same name.
  const std::string meetingFile = MeetingSpace::fileName(meeting, TimeZone::utc());

  struct Case {
    const char* space;
    std::string name;
    // Must be set in each case here, because the loop dereferences it unchecked.
    std::optional<std::string> title;
  };
  for (const Case& c : {Case{"notebook", noteName, "Noted"}, Case{"snippets", "c0ffee00.md", "Sig"},
                        Case{"prompts", "summarise.md", "Summarise"}, Case{"meetings", meetingFile, "Standup"}}) {
    SCOPED_TRACE(c.space);
    auto listed = parseJson(h.call(all.token, "list_files", {{"space", c.space}}).text).value();
    ASSERT_EQ(listed["files"].size(), 1u);
    EXPECT_EQ(listed["files"][0]["name"], c.name);
    EXPECT_EQ(listed["files"][0]["title"], *c.title);
    // Reads by the name just found in the list, since a listed name has to be one that read_file
    // accepts.
    MCPRelayResponse read = h.call(all.token, "read_file", {{"space", c.space}, {"name", c.name}});
    EXPECT_FALSE(read.isError) << read.text;
  }
  // Attendees follow their switch at the moment of reading.
  auto meetingText = [&] {
    return parseJson(h.call(all.token, "read_file", {{"space", "meetings"}, {"name", meetingFile}}).text)
        .value()["content"]
        .get<std::string>();
  };
  EXPECT_EQ(meetingText().find("attendees"), std::string::npos);
  // Only the flag changes between the two reads; the sources aren't built again, so a value copied
  // when they were made would fail the next check.
  h.meetingsAttendees = true;
  EXPECT_NE(meetingText().find("attendees: [\"Ada\"]"), std::string::npos);
}

TEST(MCPServiceTest, ACallsFingerprintIgnoresArgumentOrderAndTheRequestIdentifier) {
  auto arguments = [](std::vector<std::pair<std::string, MCPRelayArgument>> list) {
    MCPService::Arguments map;
    for (auto& [k, v] : list) map.emplace(k, v);
    return map;
  };
  auto s = MCPRelayArgument::string;
  const std::string base = MCPService::requestFingerprint(
      "create_file", arguments({{"space", s("notebook")}, {"name", s("a.md")}, {"content", s("x/y")},
                                {"request_id", s("first-request-id-1")}}));
  EXPECT_EQ(base.size(), 64u);
  // Pins the exact bytes that are hashed: compact JSON with sorted keys, the slash unescaped and
  // request_id left out. Changing this form would make a receipt begun under the old one look like
  // other arguments, and a retry would get request_conflict.
  EXPECT_EQ(base, sha256Hex(R"({"arguments":{"content":"x/y","name":"a.md","space":"notebook"},"tool":"create_file"})"));
  EXPECT_EQ(base, MCPService::requestFingerprint(
                      "create_file", arguments({{"request_id", s("other-request-id-2")}, {"content", s("x/y")},
                                                {"space", s("notebook")}, {"name", s("a.md")}})));
  // This call has no request_id at all, which doesn't count, so the one changed letter in content
  // must account for the difference.
  EXPECT_NE(base, MCPService::requestFingerprint(
                      "create_file", arguments({{"space", s("notebook")}, {"name", s("a.md")}, {"content", s("x/z")}})));
  // An argument of this kind is hashed as null with its key kept, so the call still differs from
  // one that leaves the argument out.
  EXPECT_EQ(MCPService::requestFingerprint("create_file", arguments({{"content", MCPRelayArgument::other()}})),
            sha256Hex(R"({"arguments":{"content":null},"tool":"create_file"})"));
}

}  // namespace
}  // namespace wf
