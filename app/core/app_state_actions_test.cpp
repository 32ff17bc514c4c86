// The text and clipboard actions: what each puts on the clipboard and
// types, which message Caret shows, and which of Caret's marks it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/dictation/dictation_model_event.h"
#include "app/keys/keystrokes.h"

namespace wf {
namespace {

using test::AppStateHarness;

// The frontmost application as the tests play it: Command-C copies its
// selection (when it has one), Command-V pastes into its text.
struct Frontmost {
  // Unset means nothing is selected: Command-C then leaves the clipboard untouched, rather than
  // copying empty text.
  std::optional<std::string> selection = std::nullopt;
  // Grows with each paste and is not cleared in between, so two pastes of "xyz" read "xyzxyz".
  std::string typed = {};
};

// The reaction holds references to both arguments, so a test may change app.selection later and
// the next Command-C sees it. In return, app must stay alive for as long as key events can arrive.
void playFrontmost(AppStateHarness& h, Frontmost& app) {
  h.keys.setApplicationReaction([&h, &app](const SyntheticKeyEvent& event) {
    // Only the press counts: reacting to the release as well would copy or paste twice for one
    // keystroke.
    if (!event.keyDown || !(event.flags & ModifierFlag::command)) return;
    if (event.keyCode == Keystrokes::keyC && app.selection) h.pasteboard.simulateOtherAppCopy(*app.selection);
    // A clipboard without text, such as one holding only an image, adds nothing to typed.
    if (event.keyCode == Keystrokes::keyV) app.typed += h.pasteboard.string().value_or("");
  });
}

TEST(AppStateActions, TheShortcutOfAKeyIsTheFirstEnabledOne) {
  AppStateHarness h;
  AppState& state = h.build();
  const Uuid disabled = Uuid::random(), enabled = Uuid::random(), later = Uuid::random();
  // Key 1 has three entries, and list order decides among the enabled ones: "Off" is skipped, "On"
  // is taken and "Later" is not reached.
  state.shortcuts.set({
      Shortcut(disabled, 1, "Off", ShortcutAction::insertCustomText("a"), false),
      Shortcut(enabled, 1, "On", ShortcutAction::insertCustomText("b"), true),
      Shortcut(later, 1, "Later", ShortcutAction::insertCustomText("c"), true),
      Shortcut(Uuid::random(), 2, "Other off", ShortcutAction::insertCustomText("d"), false),
  });
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(state.shortcutForKey(1), nullptr);
  EXPECT_EQ(state.shortcutForKey(1)->id(), enabled);
  // A key with only a disabled shortcut gives null, just like key 3, which has none.
  EXPECT_EQ(state.shortcutForKey(2), nullptr);
  EXPECT_EQ(state.shortcutForKey(3), nullptr);
}

TEST(AppStateActions, SecondClipboardCopiesTheSelectionAndPutsTheClipboardBack) {
  AppStateHarness h;
  Frontmost app{.selection = "xyz"};
  playFrontmost(h, app);
  h.pasteboard.simulateOtherAppCopy("abc");
  AppState& state = h.build();

  state.secondaryClipboardCopy();
  // The copy is finished by scheduled work, so nothing is stored until the clock has moved on.
  EXPECT_FALSE(state.secondaryClipboard());
  h.scheduler.advance(0.1);
  EXPECT_EQ(state.secondaryClipboard(), "xyz");
  EXPECT_EQ(h.feedback->texts(), std::vector<std::string>{"Copied: xyz"});
  EXPECT_EQ(h.pasteboard.string(), "abc");
  EXPECT_NE(state.caret().state(), CaretState::oops);

  state.secondaryClipboardPaste();
  // The paste reaches the application at once, before the scheduler runs. Putting "abc" back is
  // checked only after the advance that follows.
  EXPECT_EQ(app.typed, "xyz");
  h.scheduler.advance(0.1);
  EXPECT_EQ(h.pasteboard.string(), "abc");
  // Pasting again pastes the same text, with no message.
  state.secondaryClipboardPaste();
  EXPECT_EQ(app.typed, "xyzxyz");
  EXPECT_EQ(h.feedback->texts().size(), 1u);
}

TEST(AppStateActions, NothingSelectedIsToldEvenWhenTheClipboardHoldsText) {
  AppStateHarness h;
  Frontmost app;  // nothing selected: Command-C copies nothing
  playFrontmost(h, app);
  h.pasteboard.simulateOtherAppCopy("abc");
  AppState& state = h.build();

  state.secondaryClipboardCopy();
  h.scheduler.advance(0.1);
  EXPECT_FALSE(state.secondaryClipboard());
  // "abc" is on the clipboard throughout, so finding text there does not prove that a copy took
  // place. The message must come from Command-C having changed nothing.
  EXPECT_EQ(h.feedback->texts(), std::vector<std::string>{"Nothing selected"});
  EXPECT_EQ(state.caret().state(), CaretState::oops);
  EXPECT_EQ(h.pasteboard.string(), "abc");

  // A failed copy leaves an earlier copy in place.
  app.selection = "first";
  state.secondaryClipboardCopy();
  h.scheduler.advance(0.1);
  app.selection.reset();
  state.secondaryClipboardCopy();
  h.scheduler.advance(0.1);
  EXPECT_EQ(state.secondaryClipboard(), "first");
}

TEST(AppStateActions, ACopyOverAnImageKeepsTheCopiedText) {
  AppStateHarness h;
  Frontmost app{.selection = "xyz"};
  playFrontmost(h, app);
  h.pasteboard.simulateOtherAppWrite({PasteboardItem::of("image/png", "PNG")});
  AppState& state = h.build();
  state.secondaryClipboardCopy();
  h.scheduler.advance(0.1);
  EXPECT_EQ(state.secondaryClipboard(), "xyz");
  // Unlike the text "abc" in the tests above, an earlier image is not put back: the copied text
  // stays on the clipboard.
  EXPECT_EQ(h.pasteboard.string(), "xyz");
}

TEST(AppStateActions, ACopyThatLeavesNoTextClearsTheSecondClipboard) {
  AppStateHarness h;
  AppState& state = h.build();
  h.pasteboard.simulateOtherAppCopy("abc");
  // The application copies an image only.
  h.keys.setApplicationReaction([&h](const SyntheticKeyEvent& event) {
    // The clipboard does change here, but to something without text, which counts as nothing
    // selected as well.
    if (event.keyDown && event.keyCode == Keystrokes::keyC)
      h.pasteboard.simulateOtherAppWrite({PasteboardItem::of("image/png", "PNG")});
  });
  state.secondaryClipboardCopy();
  h.scheduler.advance(0.1);
  EXPECT_FALSE(state.secondaryClipboard());
  EXPECT_EQ(h.feedback->texts(), std::vector<std::string>{"Nothing selected"});
  EXPECT_EQ(h.pasteboard.string(), "abc");
}

TEST(AppStateActions, ACopyFinishedAfterTheControllerWentDoesNothing) {
  AppStateHarness h;
  Frontmost app{.selection = "xyz"};
  playFrontmost(h, app);
  h.pasteboard.simulateOtherAppCopy("abc");
  h.build().secondaryClipboardCopy();
  // The copy is still waiting for its scheduled finish. The scheduler belongs to the harness and
  // goes on running after the state is gone, so the advance below reaches that point without a
  // controller.
  h.state.reset();
  h.scheduler.advance(0.1);
  // Not put back.
  EXPECT_EQ(h.pasteboard.string(), "xyz");
}

TEST(AppStateActions, MessagesAndCaretMarks) {
  struct Case {
    const char* name;
    // Receives the harness too, so that a case can fill the clipboard, play an application or move
    // the clock before the checks.
    std::function<void(AppStateHarness&, AppState&)> act;
    // The complete list in order; an empty one means that no message may appear.
    std::vector<std::string> messages;
    CaretState face;
  };
  const std::vector<Case> cases = {
      {"paste from an empty second clipboard", [](AppStateHarness&, AppState& s) { s.secondaryClipboardPaste(); },
       {"Secondary clipboard empty"}, CaretState::oops},
      {"an empty snippet", [](AppStateHarness&, AppState& s) { s.insertCustomText(""); }, {"Nothing to insert"},
       CaretState::oops},
      {"a snippet", [](AppStateHarness&, AppState& s) { s.insertCustomText("Kind regards"); }, {},
       CaretState::working},
      {"rich paste for Notion",
       [](AppStateHarness& h, AppState& s) {
         h.pasteboard.simulateOtherAppCopy("# Title");
         s.pasteMarkdownAsRichText("notion");
       },
       {"Pasted for Notion"}, CaretState::working},
      {"rich paste for an unknown target",
       [](AppStateHarness& h, AppState& s) {
         h.pasteboard.simulateOtherAppCopy("**bold**");
         // A target name that is not recognised still pastes, and the message names "Rich Text"
         // instead.
         s.pasteMarkdownAsRichText("typewriter");
       },
       {"Pasted for Rich Text"}, CaretState::working},
      {"rich paste with an empty clipboard", [](AppStateHarness&, AppState& s) { s.pasteMarkdownAsRichText("slack"); },
       {}, CaretState::working},
      {"a copied text of 60 characters",
       [](AppStateHarness& h, AppState& s) {
         const std::string sixty(60, 'a');
         // Captures the text by value because the reaction stays installed after this function and
         // its local string are gone.
         h.keys.setApplicationReaction([&h, sixty](const SyntheticKeyEvent& event) {
           if (event.keyDown && event.keyCode == Keystrokes::keyC) h.pasteboard.simulateOtherAppCopy(sixty);
         });
         s.secondaryClipboardCopy();
         // Shortening keeps 31 of the 60 characters and adds an ellipsis, 32 in all.
         h.scheduler.advance(0.1);
       },
       {"Copied: " + std::string(31, 'a') + "\u2026"}, CaretState::idle},
      {"the model download failed",
       [](AppStateHarness&, AppState& s) {
         s.dictationModel().apply(DictationModelEvent::downloadStarted());
         // The message is a fixed text; the reason given here does not appear in it.
         s.dictationModel().apply(DictationModelEvent::failed("The download stalled."));
       },
       {"Model download failed"}, CaretState::oops},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so that messages and faces from one cannot satisfy the checks
    // of the next.
    AppStateHarness h;
    AppState& state = h.build();
    c.act(h, state);
    EXPECT_EQ(h.feedback->texts(), c.messages);
    EXPECT_EQ(state.caret().state(), c.face);
    // Zero even where the face is still working: the face outlasts the job, so the two are checked
    // separately.
    EXPECT_EQ(state.caret().activeJobs(), 0);
  }
}

TEST(AppStateActions, WorkMarksBracketTheInsertion) {
  AppStateHarness h;
  AppState& state = h.build();
  state.insertCustomText("hello");
  // The clock moves only through advance, so the start of the work equals the present time
  // exactly.
  EXPECT_EQ(state.caret().lastWorkStart(), h.scheduler.now());
  EXPECT_EQ(state.caret().activeJobs(), 0);
  // The work face lasts a little over a second, then Caret rests.
  h.scheduler.advance(1.1);
  EXPECT_EQ(state.caret().state(), CaretState::idle);
}

TEST(AppStateActions, TheRichPasteReplacesTheClipboardAndPastes) {
  AppStateHarness h;
  Frontmost app;
  playFrontmost(h, app);
  h.pasteboard.simulateOtherAppCopy("**bold**");
  AppState& state = h.build();
  state.pasteMarkdownAsRichText("slack");
  // The plain text is converted for the target as well: "**bold**" becomes "*bold*" for "slack",
  // with HTML beside it on the clipboard.
  EXPECT_EQ(app.typed, "*bold*");
  EXPECT_TRUE(h.pasteboard.data(PasteboardType::html));
}

TEST(AppStateActions, FeedbackFollowsTheSettings) {
  AppStateHarness h;
  // Both settings are stored before build(), so the state starts out with them.
  h.defaults.setString("appearance", "Dark");
  h.defaults.setString("caretColour.v1", "coral");
  AppState& state = h.build();
  state.insertCustomText("");
  ASSERT_EQ(h.feedback->shown.size(), 1u);
  EXPECT_EQ(h.feedback->shown[0].face, "[>_<]");
  EXPECT_EQ(h.feedback->shown[0].scheme, ColourScheme::dark);
  EXPECT_EQ(h.feedback->shown[0].theme.tones, CaretColour(CaretColour::coral).tones());

  state.appearance.set(AppAppearance::system);
  state.insertCustomText("");
  // Following the system means passing no scheme. The change applies to the next message without
  // building the state again.
  EXPECT_EQ(h.feedback->shown.back().scheme, std::nullopt);

  // Messages off: the face still changes, no bubble.
  state.showsCaretMessages.set(false);
  // Without this wait, the oops face left by the previous insertion could satisfy the last check
  // by itself.
  h.scheduler.advance(5);
  state.insertCustomText("");
  // Still the two from before, one dark and one without a scheme.
  EXPECT_EQ(h.feedback->shown.size(), 2u);
  EXPECT_EQ(state.caret().state(), CaretState::oops);
}

}  // namespace
}  // namespace wf
