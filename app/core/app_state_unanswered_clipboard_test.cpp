// A program that holds the clipboard (or the primary selection) and does
// not answer, as one that hangs does: it lists its types and never gives
// their bytes. Each shortcut waits for it once, one timeout in all
// (PasteboardReads::limit), goes on with what it could read, and the next
// press asks it nothing and goes on at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/core/clipboard_restore.h"
#include "app/core/clipboard_states.h"
#include "app/core/simulated_application.h"
#include "app/keys/keystrokes.h"
#include "platform/base/diagnostics.h"
#include "platform/paste_sessions.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::itemOf;
using test::SimulatedApplication;

const FakePasteboard::Answers listsThenHangs{.listing = 0, .eachType = FakePasteboard::never};

std::vector<PasteboardItem> hungCopy() {
  return {itemOf({{"text/html", "<b>held</b>"}, {"text/plain", "held"}, {"image/png", "PNG"}})};
}

struct UnansweredClipboard {
  AppStateHarness h;
  SimulatedApplication application{h.keys, h.pasteboard, h.scheduler};
  AppState* state = nullptr;

  explicit UnansweredClipboard(const RunningApplication& front) {
    h.workspace.setFrontmostApplication(front);
    application.primarySelection = &h.primarySelection;
    application.selectText("xyz");
    state = &h.build();
  }

  // What the main thread waited for other programs, in all.
  double waited() const { return h.pasteboard.waitedSeconds() + h.primarySelection.waitedSeconds(); }
};

TEST(AppStateUnansweredClipboard, EachShortcutWaitsOnceAndTheNextPressNotAtAll) {
  // After each press: Caret's messages and the pastes so far, the
  // clipboard's text, and the line that says it could not be put back.
  struct After {
    std::vector<std::string> feedback;
    std::vector<std::string> pasted;
    std::optional<std::string> clipboard;
    std::optional<std::string_view> line = std::nullopt;
  };
  struct Case {
    const char* name;
    std::function<void(AppState&)> press;
    After first;
    After second;
  };
  const auto held = std::optional<std::string>("held");
  const Case cases[] = {
      // The copy landed, unread: the holder is the application now.
      {"save",
       [](AppState& s) { s.saveSelectionToNotebook(false); },
       {{"Nothing selected"}, {}, "xyz", ClipboardRestore::unreadableLine},
       {{"Nothing selected", "Saved: xyz"}, {}, "xyz"}},
      {"second clipboard copy",
       [](AppState& s) { s.secondaryClipboardCopy(); },
       {{"Nothing selected"}, {}, "xyz"},
       {{"Nothing selected", "Copied: xyz"}, {}, "xyz"}},
      {"plain paste", [](AppState& s) { s.keystrokes().pasteAsPlainText(); }, {{}, {}, held}, {{}, {}, held}},
      {"rich paste", [](AppState& s) { s.pasteMarkdownAsRichText("notes"); }, {{}, {}, held}, {{}, {}, held}},
      // The snippet is pasted; what the clipboard held cannot come back.
      {"snippet",
       [](AppState& s) { s.insertCustomText("snippet"); },
       {{}, {"snippet"}, "snippet", PasteSessions::unreadableClipboardLine},
       {{}, {"snippet", "snippet"}, "snippet"}},
  };
  const RunningApplication editor{501, "Editor", "org.example.editor"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnansweredClipboard f(editor);
    f.h.pasteboard.simulateOtherAppWrite(hungCopy(), listsThenHangs);
    for (const auto* after : {&c.first, &c.second}) {
      SCOPED_TRACE(after == &c.first ? "first press" : "next press");
      DiagnosticCapture log;
      c.press(*f.state);
      f.h.scheduler.advance(2);
      EXPECT_DOUBLE_EQ(f.waited(), PasteboardReads::limit);
      EXPECT_EQ(f.h.feedback->texts(), after->feedback);
      EXPECT_EQ(f.application.pasted(), after->pasted);
      EXPECT_EQ(f.h.pasteboard.string(), after->clipboard);
      if (after->line) {
        EXPECT_TRUE(log.contains(*after->line));
      }
    }
  }
}

// A browser's selection held by a page that does not answer: the save
// keeps the selection it read first, and the address step, left no time,
// reads no address; the address stays in the primary selection, where
// the person's selection could not be read to be put back.
TEST(AppStateUnansweredClipboard, ABrowserSaveWaitsOnceForThePrimarySelection) {
  const RunningApplication browser{502, "Safari", "com.apple.Safari"};
  const std::string address = "https://example.com/a";
  UnansweredClipboard f(browser);
  f.h.pasteboard.simulateOtherAppCopy("old");
  f.h.primarySelection.simulateOtherAppWrite(hungCopy(), listsThenHangs);
  f.application.hasAddressBar = true;
  f.application.address = address;
  DiagnosticCapture log;

  f.state->saveSelectionToNotebook(false);
  // The save's steps, late by the wait.
  f.h.scheduler.advance(PasteboardReads::limit + 1);
  EXPECT_DOUBLE_EQ(f.waited(), PasteboardReads::limit);
  ASSERT_EQ(f.state->allNotebookEntries().size(), 1u);
  EXPECT_EQ(f.state->allNotebookEntries()[0].text, "xyz");
  EXPECT_EQ(f.state->allNotebookEntries()[0].source, (NoteSource{"Safari", "com.apple.Safari", std::nullopt}));
  EXPECT_EQ(f.h.pasteboard.string(), "old");
  EXPECT_EQ(f.h.primarySelection.string(), address);
  EXPECT_TRUE(log.contains(
      "The primary selection's earlier contents could not be read, so the page address stays in it"));

  // The page's address holds it now, and answers.
  f.state->saveSelectionToNotebook(false);
  f.h.scheduler.advance(2);
  EXPECT_DOUBLE_EQ(f.waited(), PasteboardReads::limit);
  ASSERT_EQ(f.state->allNotebookEntries().size(), 2u);
  EXPECT_EQ(f.state->allNotebookEntries()[1].source, (NoteSource{"Safari", "com.apple.Safari", address}));
}

// Both selections held by programs that do not answer: one wait still.
TEST(AppStateUnansweredClipboard, OneSaveWaitsOnceWhoeverHoldsWhat) {
  const RunningApplication browser{502, "Safari", "com.apple.Safari"};
  UnansweredClipboard f(browser);
  f.h.pasteboard.simulateOtherAppWrite(hungCopy(), listsThenHangs);
  f.h.primarySelection.simulateOtherAppWrite(hungCopy(), listsThenHangs);
  f.application.hasAddressBar = true;
  f.application.address = "https://example.com/b";
  f.state->saveSelectionToNotebook(false);
  f.h.scheduler.advance(PasteboardReads::limit + 1);
  EXPECT_DOUBLE_EQ(f.waited(), PasteboardReads::limit);
  EXPECT_EQ(f.h.primarySelection.requestsToOthers(), 0);
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Nothing selected"});
}

}  // namespace
}  // namespace wf
