// Saving selections to the notebook: what is stored with which source, what
// Caret says, the exact waits, and the user's clipboard afterwards for every
// kind of clipboard content.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/core/app_window.h"
#include "app/core/clipboard_states.h"
#include "app/core/simulated_application.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RecordingOpener;
using test::clipboardStates;
using test::itemOf;
using test::SimulatedApplication;

using test::editor;
// The save takes this application for a browser, so tests that start with it go through the
// address bar steps as well; those with the editor end after the first copy.
const RunningApplication safari{502, "Safari", "com.apple.Safari"};
using test::ourselves;

// Builds the state with a simulated application in front that answers the posted keys by writing
// to the harness's pasteboard. Time moves only when a test advances the scheduler, so each wait
// can be checked to the hundredth of a second.
struct SaveFixture {
  AppStateHarness h;
  SimulatedApplication application{h.keys, h.pasteboard, h.scheduler};
  RecordingOpener opener;
  AppState* state = nullptr;

  explicit SaveFixture(const RunningApplication& front = editor, std::vector<PasteboardItem> clipboard = {}) {
    h.workspace.setFrontmostApplication(front);
    // Written as another application's copy, so it does not count among our own writes. An empty
    // list leaves the pasteboard as it was.
    if (!clipboard.empty()) h.pasteboard.simulateOtherAppWrite(std::move(clipboard));
    // Connects the primary selection, so that focusing the simulated address bar can replace what
    // was selected there.
    application.primarySelection = &h.primarySelection;
    state = &h.build();
    state->setOpenWindowAction(&opener);
  }

  std::vector<NotebookEntry> entries() const { return state->allNotebookEntries(); }
  // The clipboard as another application would see it; the count aside.
  std::vector<PasteboardItem> clipboard() const { return h.pasteboard.items(); }
};

TEST(AppStateNotebookSaves, EveryClipboardSurvivesEveryOutcomeOfAPlainSave) {
  struct Outcome {
    const char* name;
    // What Command-C puts on the clipboard; with no value the copy does nothing and the change
    // count stays.
    std::optional<std::vector<PasteboardItem>> copied;
    // The text that must end up in the notebook; with no value the save has to fail.
    std::optional<std::string> stored;
    std::string feedback;
  };
  // Two spaces are text that is not empty, so they are saved, though the feedback shows nothing
  // after "Saved:". An image alone moves the change count but yields no string, so it is reported
  // like no selection.
  const Outcome outcomes[] = {
      {"text selected", std::vector{PasteboardItem::of(PasteboardType::string, "A quote")}, "A quote", "Saved: A quote"},
      {"spaces only are kept", std::vector{PasteboardItem::of(PasteboardType::string, "  ")}, "  ", "Saved:"},
      {"rich selection", std::vector{itemOf({{"text/html", "<i>q</i>"}, {"text/plain", "q"}})}, "q", "Saved: q"},
      {"nothing selected", std::nullopt, std::nullopt, "Nothing selected"},
      {"only an image copied", std::vector{itemOf({{"image/png", "NEW"}})}, std::nullopt, "Nothing selected"},
  };
  for (const auto& state : clipboardStates()) {
    for (const auto& outcome : outcomes) {
      SCOPED_TRACE(std::string(state.name) + " / " + outcome.name);
      SaveFixture f(editor, state.items);
      f.application.selection = outcome.copied;
      // Taken before the save, so that the check at the end counts only writes the save itself
      // made.
      const int writesBefore = f.h.pasteboard.ownWrites();
      f.state->saveSelectionToNotebook(false);
      f.h.scheduler.advance(AppState::saveCopyWait - 0.01);
      // A hundredth of a second before the wait is over nothing may be stored; the next 0.01 s
      // reaches it exactly.
      EXPECT_TRUE(f.entries().empty());
      f.h.scheduler.advance(0.01);
      EXPECT_EQ(f.application.keysSeen(), std::vector<std::string>{"cmd-c"});
      if (outcome.stored) {
        ASSERT_EQ(f.entries().size(), 1u);
        const NotebookEntry entry = f.entries()[0];
        EXPECT_EQ(entry.text, *outcome.stored);
        EXPECT_FALSE(entry.userComment);
        EXPECT_FALSE(entry.isHighlighted);
        EXPECT_EQ(entry.source, (NoteSource{"Editor", "org.example.editor", std::nullopt}));
        EXPECT_EQ(f.state->caret().state(), CaretState::saved);
      } else {
        EXPECT_TRUE(f.entries().empty());
        EXPECT_EQ(f.state->caret().state(), CaretState::oops);
      }
      EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{outcome.feedback});
      // Compares every item and type. For the image alone this matters most: nothing is saved, yet
      // the copy replaced the clipboard, so it must be put back all the same.
      EXPECT_EQ(f.clipboard(), state.items);
      // Nothing copied: the clipboard was never touched.
      if (!outcome.copied) {
        EXPECT_EQ(f.h.pasteboard.ownWrites(), writesBefore);
      }
    }
  }
}

TEST(AppStateNotebookSaves, SelectingTheTextAlreadyOnTheClipboardSavesIt) {
  // The clipboard already holds the very words that get selected. The copy changes no text, only
  // the change count, and that is enough for the save to see a selection.
  SaveFixture f(editor, {PasteboardItem::of(PasteboardType::string, "same words")});
  f.application.selectText("same words");
  f.state->saveSelectionToNotebook(true);
  f.h.scheduler.advance(AppState::saveCopyWait);
  ASSERT_EQ(f.entries().size(), 1u);
  EXPECT_EQ(f.entries()[0].text, "same words");
  EXPECT_TRUE(f.entries()[0].isHighlighted);
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Highlighted: same words"});
}

TEST(AppStateNotebookSaves, ABrowsersPageAddressIsKeptOnlyWhenItIsOne) {
  struct Case {
    const char* name;
    bool hasAddressBar;
    std::optional<std::string> address;
    std::optional<std::string> stored;
  };
  // Without an address bar the second copy brings "Browser quote" again: the change count moves,
  // but the text is no web address. When the bar copies nothing the count stays, so the clipboard
  // is not read again. "about:blank" is read and turned down.
  const Case cases[] = {
      {"address bar copied", true, "https://example.com/article", "https://example.com/article"},
      {"Command-L ignored: the selection again", false, std::nullopt, std::nullopt},
      {"address bar copies nothing", true, std::nullopt, std::nullopt},
      {"not a web address", true, "about:blank", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFixture f(safari, {itemOf({{"image/png", "PNG"}, {"text/plain", "caption"}})});
    f.application.selectText("Browser quote");
    f.application.hasAddressBar = c.hasAddressBar;
    f.application.address = c.address;
    f.state->saveSelectionToNotebook(false);
    // 0.25 s for the copy, 0.3 s for the address bar, 0.25 s for its copy,
    // 0.1 s after Escape.
    f.h.scheduler.advance(0.89);
    // The waits add up to 0.25 + 0.3 + 0.25 + 0.1 = 0.9 s, so at 0.89 s the last step is still
    // pending.
    EXPECT_TRUE(f.entries().empty());
    f.h.scheduler.advance(0.01);
    // The second cmd-c is the address bar's. The keys are the same in all four cases, because the
    // save can't tell whether Command-L did anything.
    EXPECT_EQ(f.application.keysSeen(), (std::vector<std::string>{"cmd-c", "cmd-l", "cmd-c", "escape"}));
    ASSERT_EQ(f.entries().size(), 1u);
    EXPECT_EQ(f.entries()[0].text, "Browser quote");
    EXPECT_EQ(f.entries()[0].source, (NoteSource{"Safari", "com.apple.Safari", c.stored}));
    // Up to two copies have replaced the clipboard by now. Each was noted as our own, so the
    // contents from before the first one still come back, image included.
    EXPECT_EQ(f.clipboard(), (std::vector{itemOf({{"image/png", "PNG"}, {"text/plain", "caption"}})}));
  }
}

TEST(AppStateNotebookSaves, EscapeCarriesNoModifierAndBypassesOurTap) {
  SaveFixture f(safari);
  f.application.selectText("q");
  f.state->saveSelectionToNotebook(false);
  // Longer than the 0.9 s a browser save takes, so Escape has been posted by then.
  f.h.scheduler.advance(1.0);
  const auto& posted = f.h.keys.posted();
  // Stops the test here if fewer than two events were posted; otherwise the index size() - 2 would
  // wrap round.
  ASSERT_GE(posted.size(), 2u);
  // Escape is the last key of a browser save and goes down before it comes up, so its release is
  // the last event and its press the one before.
  const auto& escapeUp = posted.back();
  const auto& escapeDown = posted[posted.size() - 2];
  EXPECT_EQ(escapeDown.event.keyCode, 53);
  EXPECT_TRUE(escapeDown.event.keyDown);
  EXPECT_FALSE(escapeUp.event.keyDown);
  EXPECT_EQ(escapeDown.event.flags, 0u);
  EXPECT_EQ(escapeDown.location, KeyPostLocation::annotatedSession);
}

TEST(AppStateNotebookSaves, AnotherApplicationsCopyDuringTheSaveStays) {
  SaveFixture f(safari, {PasteboardItem::of(PasteboardType::string, "old")});
  f.application.selectText("q");
  f.application.hasAddressBar = true;
  f.application.address = "https://example.com/";
  f.state->saveSelectionToNotebook(false);
  // The address was read at 0.25 + 0.3 + 0.25 = 0.8 s and the save ends at 0.9 s. At 0.85 s the
  // other copy therefore lands after our last one was noted and before the clipboard would be
  // restored.
  f.h.scheduler.advance(0.85);
  f.h.pasteboard.simulateOtherAppCopy("copied elsewhere");
  f.h.scheduler.advance(0.1);
  ASSERT_EQ(f.entries().size(), 1u);
  // The change count no longer matches our last copy, so restoring leaves the newer contents alone
  // and "old" does not come back. The entry is stored regardless.
  EXPECT_EQ(f.h.pasteboard.string(), "copied elsewhere");
}

// Selecting the address bar makes the address X11's primary selection.
// What the person had selected there comes back once the address bar has
// been left, by the rule of a paste's session: only when the address step
// changed it, and never an empty or unreadable one.
TEST(AppStateNotebookSaves, TheAddressStepGivesThePrimarySelectionBack) {
  const std::string address = "https://example.com/a";
  const PasteboardItem addressItem = PasteboardItem::of(PasteboardType::string, address);
  const PasteboardItem selected = PasteboardItem::of(PasteboardType::string, "words the person selected");
  const PasteboardItem rich = itemOf({{"text/html", "<b>w</b>"}, {"text/plain", "w"}});
  // An item that names its type but has no data, as when the program holding the selection does
  // not deliver it.
  const PasteboardItem unreadable{{{std::string(PasteboardType::string), std::nullopt}}};
  struct Case {
    const char* name;
    std::vector<PasteboardItem> before;
    bool hasAddressBar;
    // The primary selection while the address bar is selected, and at the end.
    std::vector<PasteboardItem> during;
    std::vector<PasteboardItem> after;
    // Whether the save itself wrote to the primary selection. It tells a selection that was put
    // back from one that was never disturbed, since the items alone look the same.
    bool written;
  };
  const Case cases[] = {
      {"a selection comes back", {selected}, true, {addressItem}, {selected}, true},
      {"with every type", {rich}, true, {addressItem}, {rich}, true},
      {"nothing selected before: the address stays", {}, true, {addressItem}, {addressItem}, false},
      {"unreadable before: the address stays", {unreadable}, true, {addressItem}, {addressItem}, false},
      {"Command-L ignored: left alone", {selected}, false, {selected}, {selected}, false},
  };
  // Both kinds of save end in finishSaveCapture(), which gives the primary selection back before
  // it stores the entry or opens the popup.
  for (const bool withComment : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withComment ? " / with comment" : " / plain"));
      SaveFixture f(safari, {PasteboardItem::of(PasteboardType::string, "old")});
      // With nothing selected before, the primary selection is left unwritten, so there is nothing
      // to give back.
      if (!c.before.empty()) f.h.primarySelection.simulateOtherAppWrite(c.before);
      f.application.selectText("Browser quote");
      f.application.hasAddressBar = c.hasAddressBar;
      f.application.address = address;
      if (withComment)
        f.state->saveSelectionWithComment();
      else
        f.state->saveSelectionToNotebook(false);
      // Not before the address bar has been left.
      f.h.scheduler.advance(0.89);
      // At 0.89 s Escape has been posted but its 0.1 s wait is not over, so the address must still
      // be there. Where Command-L was ignored, the selection never changed.
      EXPECT_EQ(f.h.primarySelection.items(), c.during);
      f.h.scheduler.advance(0.01);
      EXPECT_EQ(f.h.primarySelection.items(), c.after);
      EXPECT_EQ(f.h.primarySelection.ownWrites() > 0, c.written);
      if (withComment) {
        // The popup is open at this point and holds the clipboard back until it closes, so only
        // the plain save can check the clipboard here.
        ASSERT_NE(f.state->commentPopup(), nullptr);
        EXPECT_EQ(f.state->commentPopup()->source().url, c.hasAddressBar ? std::optional(address) : std::nullopt);
      } else {
        ASSERT_EQ(f.entries().size(), 1u);
        ASSERT_TRUE(f.entries()[0].source);
        EXPECT_EQ(f.entries()[0].source->url, c.hasAddressBar ? std::optional(address) : std::nullopt);
        EXPECT_EQ(f.clipboard(), std::vector{PasteboardItem::of(PasteboardType::string, "old")});
      }
    }
  }
}

TEST(AppStateNotebookSaves, AFailedNotebookWriteIsAFailureNotASave) {
  SaveFixture f(editor, {PasteboardItem::of(PasteboardType::string, "old")});
  // A folder where the notebook file goes: the atomic rename onto it fails.
  std::filesystem::create_directories(f.state->notebookStore().filePath());
  // Typed text is selected after the obstacle is in place, so the copy succeeds and only the write
  // to the notebook fails.
  f.application.selectText("lost?");
  f.state->saveSelectionToNotebook(false);
  f.h.scheduler.advance(AppState::saveCopyWait);
  EXPECT_TRUE(f.entries().empty());
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Couldn't save to the notebook"});
  // The clipboard is restored after every outcome of storing, a failed one included.
  EXPECT_EQ(f.h.pasteboard.string(), "old");
}

TEST(AppStateNotebookSaves, AHeldKeyStartsOneSaveAtATime) {
  SaveFixture f;
  f.application.selectText("q");
  f.state->saveSelectionToNotebook(false);
  // Only 0.05 s in, the first save still waits for its copy, so both calls that follow return
  // without posting a key or replacing its state.
  f.h.scheduler.advance(0.05);
  f.state->saveSelectionToNotebook(false);
  f.state->saveSelectionWithComment();
  f.h.scheduler.advance(1.0);
  EXPECT_EQ(f.application.keysSeen(), std::vector<std::string>{"cmd-c"});
  EXPECT_EQ(f.entries().size(), 1u);
  // The first save cleared the running flag when it finished, so the same selection can be saved
  // again and becomes a second entry.
  f.state->saveSelectionToNotebook(false);
  f.h.scheduler.advance(1.0);
  EXPECT_EQ(f.entries().size(), 2u);
}

TEST(AppStateNotebookSaves, NothingHappensOnceTheControllerIsGone) {
  SaveFixture f(editor, {PasteboardItem::of(PasteboardType::string, "old")});
  f.application.selectText("q");
  // The path is fetched while the state exists. After the reset below, f.state points at nothing
  // usable, so the rest of the test goes through the harness only.
  const std::string notebook = f.state->notebookStore().filePath();
  f.state->saveSelectionToNotebook(false);
  f.h.state.reset();
  f.h.scheduler.advance(1.0);
  EXPECT_FALSE(std::filesystem::exists(notebook));
  // The pending step finds no controller, so neither the entry nor the restore happens and the
  // application's copy stays on the clipboard.
  EXPECT_EQ(f.h.pasteboard.string(), "q");
}

// ---- Save with comment ----

TEST(AppStateCommentSaves, ThePopupOpensWithTheSelectionAndItsSource) {
  struct Case {
    const char* name;
    RunningApplication front;
    double opensAfter;
    std::optional<std::string> url;
  };
  // The browser's popup comes after commentCopyWait and the address steps, 0.3 + 0.25 + 0.1 = 0.65
  // s. Opening at 0.9 s leaves 0.25 s for the first copy.
  const Case cases[] = {
      {"editor", editor, AppState::commentCopyWait, std::nullopt},
      {"browser", safari, 0.9, "https://example.com/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFixture f(c.front, {PasteboardItem::of(PasteboardType::string, "old")});
    f.application.selectText("Worth keeping");
    // The editor gets an address bar too, yet its popup must have no address: the save decides by
    // the application in front, not by what Command-L would do.
    f.application.hasAddressBar = true;
    f.application.address = "https://example.com/";
    f.state->saveSelectionWithComment();
    f.h.scheduler.advance(c.opensAfter - 0.01);
    EXPECT_FALSE(f.h.commentPanel->isShown());
    f.h.scheduler.advance(0.01);
    ASSERT_TRUE(f.h.commentPanel->isShown());
    EXPECT_EQ(f.h.commentPanel->shown()[0].size, (PanelSize{420, 140}));
    EXPECT_TRUE(f.h.commentPanel->shown()[0].hasOutsideClickAction);
    CommentPopup* popup = f.state->commentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->capturedText(), "Worth keeping");
    EXPECT_EQ(popup->source(), (NoteSource{c.front.localizedName.value(), c.front.bundleIdentifier, c.url}));
    // The clipboard comes back when the popup closes.
    EXPECT_EQ(f.h.pasteboard.string(), c.url ? *c.url : "Worth keeping");
  }
}

TEST(AppStateCommentSaves, EveryWayOfClosingThePopupPutsTheClipboardBack) {
  struct Case {
    const char* name;
    // Closes the popup in one of its four ways. The fixture is passed along because a click
    // elsewhere reaches the panel, not the popup.
    std::function<void(SaveFixture&, CommentPopup&)> close;
    std::optional<std::string> comment;  // stored with this comment; none: nothing stored
    std::vector<std::string> feedback;
    bool keyboardBack;
    bool notebookOpens;
  };
  const Case cases[] = {
      {"Return", [](SaveFixture&, CommentPopup& p) { p.save("  because ", false); }, "because",
       {"Saved with comment"}, true, false},
      {"Command-Return", [](SaveFixture&, CommentPopup& p) { p.save("", true); }, std::string(),
       {"Saved with comment"}, false, true},
      {"Escape", [](SaveFixture&, CommentPopup& p) { p.cancel(); }, std::nullopt, {}, true, false},
      {"a click elsewhere", [](SaveFixture& f, CommentPopup&) { f.h.commentPanel->simulateOutsideClick(); },
       std::nullopt, {}, false, false},
  };
  for (const auto& state : clipboardStates()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(state.name) + " / " + c.name);
      SaveFixture f(editor, state.items);
      f.application.selectText("Worth keeping");
      f.state->saveSelectionWithComment();
      f.h.scheduler.advance(AppState::commentCopyWait);
      ASSERT_NE(f.state->commentPopup(), nullptr);
      // Our own application is in front while the popup has the keyboard. Handing the keyboard
      // back then needs an activation request, which is what the test looks for.
      f.h.workspace.simulateActivation(ourselves);
      c.close(f, *f.state->commentPopup());
      // Lets the steps that closing the popup scheduled run before the results are checked.
      f.h.scheduler.runUntilIdle();
      EXPECT_FALSE(f.h.commentPanel->isShown());
      if (c.comment) {
        ASSERT_EQ(f.entries().size(), 1u);
        EXPECT_EQ(f.entries()[0].text, "Worth keeping");
        // An empty comment is stored as none, and "  because " loses its spaces, so the stored
        // comment is "because".
        EXPECT_EQ(f.entries()[0].userComment, c.comment->empty() ? std::nullopt : c.comment);
        EXPECT_FALSE(f.entries()[0].isHighlighted);
      } else {
        EXPECT_TRUE(f.entries().empty());
      }
      EXPECT_EQ(f.h.feedback->texts(), c.feedback);
      EXPECT_EQ(f.clipboard(), state.items);
      // Return and Escape hand the keyboard back. Command-Return opens the notebook instead, and
      // after a click elsewhere the keyboard stays where the user clicked.
      EXPECT_EQ(!f.h.workspace.activationRequests().empty(), c.keyboardBack);
      EXPECT_EQ(f.opener.opened, c.notebookOpens ? std::vector<std::string>{std::string(AppWindow::notebook)}
                                                 : std::vector<std::string>{});
    }
  }
}

TEST(AppStateCommentSaves, NothingSelectedOpensNoPopup) {
  SaveFixture f(editor, {PasteboardItem::of(PasteboardType::string, "old")});
  f.state->saveSelectionWithComment();
  f.h.scheduler.advance(1.0);
  EXPECT_TRUE(f.h.commentPanel->shown().empty());
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Nothing selected"});
  // No copy changed the clipboard, so restoring it must not write anything either.
  EXPECT_EQ(f.h.pasteboard.ownWrites(), 0);
}

TEST(AppStateCommentSaves, AFailedWriteShowsTheFailureAndPutsTheClipboardBack) {
  SaveFixture f(editor, {PasteboardItem::of(PasteboardType::string, "old")});
  // A directory in the notebook file's place makes the write fail once the popup saves.
  std::filesystem::create_directories(f.state->notebookStore().filePath());
  f.application.selectText("Worth keeping");
  f.state->saveSelectionWithComment();
  f.h.scheduler.advance(AppState::commentCopyWait);
  // Asks for the notebook to open after saving. The failure path ignores that wish, so no window
  // may open at the end.
  f.state->commentPopup()->save("why", true);
  EXPECT_FALSE(f.h.commentPanel->isShown());
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Couldn't save to the notebook"});
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
  EXPECT_EQ(f.h.pasteboard.string(), "old");
  f.h.scheduler.runUntilIdle();
  EXPECT_TRUE(f.opener.opened.empty());
}

TEST(AppStateCommentSaves, ASecondPopupReplacesTheFirstAndTheUsersClipboardStillComesBack) {
  SaveFixture f(editor, {itemOf({{"image/png", "PNG"}, {"text/plain", "caption"}})});
  f.application.selectText("first");
  f.state->saveSelectionWithComment();
  f.h.scheduler.advance(AppState::commentCopyWait);
  // Kept only to compare addresses; the second popup replaces this one, so it must not be used
  // through this pointer afterwards.
  CommentPopup* first = f.state->commentPopup();
  f.application.selectText("second");
  // The clipboard holds "first" now, which is our own copy. The second save therefore carries on
  // with the first one's snapshot; a fresh one would bring "first" back at the end instead of the
  // user's image.
  f.state->saveSelectionWithComment();
  f.h.scheduler.advance(AppState::commentCopyWait);
  ASSERT_NE(f.state->commentPopup(), first);
  EXPECT_EQ(f.h.commentPanel->shown().size(), 2u);
  f.state->commentPopup()->save("", false);
  // Replacing the first popup stored nothing and ran none of its callbacks, so the only entry is
  // the second selection.
  ASSERT_EQ(f.entries().size(), 1u);
  EXPECT_EQ(f.entries()[0].text, "second");
  EXPECT_EQ(f.clipboard(), (std::vector{itemOf({{"image/png", "PNG"}, {"text/plain", "caption"}})}));
}

}  // namespace
}  // namespace wf
