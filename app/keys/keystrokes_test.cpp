/*
 * Runs Keystrokes against fakes for the key synthesizer, the pasteboard and the workspace, with a
 * scheduler moved by hand, and checks which events are posted and what the clipboard holds
 * afterwards. The fixture plays the application in front: at a Command-V key down it reads the
 * clipboard's text into `pasted`, so a test sees what a paste would have inserted. Time passes
 * only through scheduler.advance, which lets a test look at the clipboard just before and just
 * after it is put back.
 */
#include "app/keys/keystrokes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/keys/modifier_flags.h"
#include "platform/fake/fake_key_synthesizer.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using Posted = FakeKeySynthesizer::Posted;
constexpr auto commandFlag = modifier_flags::command;
constexpr auto shiftFlag = modifier_flags::shift;
constexpr auto hidSystemState = KeyEventSourceState::hidSystem;
constexpr auto sessionState = KeyEventSourceState::combinedSession;
constexpr auto pastTap = KeyPostLocation::annotatedSession;
constexpr auto hidLocation = KeyPostLocation::hid;

// Builds the record expected for one posted event; its reads keep their default value.
Posted posted(KeyEventSourceState source, std::uint16_t keyCode, bool down, std::uint64_t flags,
              KeyPostLocation location) {
  SyntheticKeyEvent event;
  event.source = source;
  event.keyCode = keyCode;
  event.keyDown = down;
  event.flags = flags;
  return {event, location};
}

PasteboardItem item(std::vector<PasteboardRepresentation> representations) { return {std::move(representations)}; }

struct KeystrokesTest : ::testing::Test {
  ManualScheduler scheduler;
  FakeKeySynthesizer keys;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  // Services holds references to the four fakes, so they are declared above this member: they are
  // then built before it and destroyed after it.
  Keystrokes keystrokes{{keys, pasteboard, scheduler, workspace}};
  // What the frontmost application pasted: the clipboard's text at each
  // Command-V it received.
  std::vector<std::optional<std::string>> pasted;

  KeystrokesTest() {
    // A key up, or a Command-V with a further modifier, does not count as a paste, so one
    // keystroke adds one entry.
    keys.setApplicationReaction([this](const SyntheticKeyEvent& event) {
      if (event.keyDown && event.keyCode == Keystrokes::keyV && event.flags == commandFlag)
        pasted.push_back(pasteboard.string());
    });
  }
};

TEST_F(KeystrokesTest, CommandKeysReplaceTheHeldModifiersAndGoPastTheTap) {
  struct Case {
    const char* name;
    std::function<void(Keystrokes&)> call;
    std::uint16_t keyCode;
  };
  // The key codes are written as numbers, not taken from Keystrokes' constants, so a changed
  // constant fails here.
  const Case cases[] = {
      {"copy", [](Keystrokes& k) { k.copy(PasteboardReads()); }, 8},
      {"paste", [](Keystrokes& k) { k.paste(PasteboardReads()); }, 9},
      {"focus address bar", [](Keystrokes& k) { k.focusAddressBar(); }, 37},
  };
  // The user holds Shift: the posted keys are still plain Command keys.
  keys.setSourceFlags(hidSystemState, shiftFlag);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys.clearPosted();
    c.call(keystrokes);
    EXPECT_EQ(keys.posted(), (std::vector<Posted>{posted(hidSystemState, c.keyCode, true, commandFlag, pastTap),
                                                  posted(hidSystemState, c.keyCode, false, commandFlag, pastTap)}));
  }
}

// The two halves stand alone: when the key down cannot be made, the key up is still posted, and
// the other way round. postKeyCombo differs in this.
TEST_F(KeystrokesTest, CommandKeyPostsWhicheverEventCouldBeMade) {
  keys.setKeyDownCreationFails(true);
  keystrokes.copy(PasteboardReads());
  EXPECT_EQ(keys.posted(), std::vector<Posted>{posted(hidSystemState, 8, false, commandFlag, pastTap)});
  keys.clearPosted();
  keys.setKeyDownCreationFails(false);
  keys.setKeyUpCreationFails(true);
  keystrokes.copy(PasteboardReads());
  EXPECT_EQ(keys.posted(), std::vector<Posted>{posted(hidSystemState, 8, true, commandFlag, pastTap)});
}

TEST_F(KeystrokesTest, KeyComboPostsExactlyItsFlagsBeforeTheTap) {
  // Shift is held in the combined session state because postKeyCombo makes its events from that
  // source. The first combination asks for flags 0, so the held Shift must be overwritten, not
  // merged.
  keys.setSourceFlags(sessionState, shiftFlag);
  keystrokes.postKeyCombo(4, 0);
  keystrokes.postKeyCombo(0, modifier_flags::control | modifier_flags::option);
  // Control is 0x40000 and Option 0x80000, together 0xC0000. Key code 0 is a key like the others
  // and gets posted.
  EXPECT_EQ(keys.posted(), (std::vector<Posted>{posted(sessionState, 4, true, 0, hidLocation),
                                                posted(sessionState, 4, false, 0, hidLocation),
                                                posted(sessionState, 0, true, 0xC0000, hidLocation),
                                                posted(sessionState, 0, false, 0xC0000, hidLocation)}));
  // Nothing at all unless both events exist.
  keys.clearPosted();
  // Here the key down already exists when the key up fails; it must not go out alone, or the key
  // would seem to stay pressed.
  keys.setKeyUpCreationFails(true);
  keystrokes.postKeyCombo(4, 0);
  keys.setKeyUpCreationFails(false);
  keys.setKeyDownCreationFails(true);
  keystrokes.postKeyCombo(4, 0);
  EXPECT_TRUE(keys.posted().empty());
}

TEST_F(KeystrokesTest, InsertTextPastesThenPutsTheWholeClipboardBack) {
  // Two items with several types each show that the whole clipboard comes back, not just the first
  // item or its plain string.
  const std::vector<PasteboardItem> before = {
      item({{"text/html", "<b>one</b>"}, {"text/plain", "one"}, {"image/png", "PNG"}}),
      item({{"text/plain", "two"}, {"text/rtf", "{\\rtf1 two}"}}),
  };
  pasteboard.simulateOtherAppWrite(before);
  keystrokes.insertText("2024-05-06");
  EXPECT_EQ(pasted, (std::vector<std::optional<std::string>>{"2024-05-06"}));
  EXPECT_EQ(keys.posted().size(), 2u);

  // At 0.09 s our text must still be there for a slow reader; at 0.1 s the earlier contents must
  // be back.
  scheduler.advance(0.09);
  EXPECT_EQ(pasteboard.string(), "2024-05-06");
  scheduler.advance(0.01);
  EXPECT_EQ(pasteboard.items(), before);
}

TEST_F(KeystrokesTest, InsertTextLeavesOutUnreadableTypes) {
  // A representation without data stands for a type that is listed but cannot be read. The first
  // item loses that type; the second has nothing else and disappears, so one item comes back out
  // of two.
  pasteboard.simulateOtherAppWrite({item({{"text/plain", "kept"}, {"com.example.promise", std::nullopt}}),
                                    item({{"com.example.promise", std::nullopt}})});
  keystrokes.insertText("x");
  scheduler.advance(0.1);
  EXPECT_EQ(pasteboard.items(), std::vector<PasteboardItem>{item({{"text/plain", "kept"}})});
}

TEST_F(KeystrokesTest, InsertTextWithAnEmptyClipboardLeavesTheText) {
  keystrokes.insertText("hello");
  // One second is ten times the usual wait, so a restore that was merely late would show.
  scheduler.advance(1);
  EXPECT_EQ(pasteboard.items(), std::vector<PasteboardItem>{PasteboardItem::of(PasteboardType::string, "hello")});
}

TEST_F(KeystrokesTest, SomethingCopiedBeforeTheRestoreIsKept) {
  pasteboard.simulateOtherAppCopy("user's old text");
  keystrokes.insertText("snippet");
  // The other copy arrives at 0.05 s, before the restore is due at 0.1 s. By 0.15 s that moment
  // has passed, and the newer copy must have survived it.
  scheduler.advance(0.05);
  pasteboard.simulateOtherAppCopy("copied just now");
  scheduler.advance(0.1);
  EXPECT_EQ(pasteboard.string(), "copied just now");
  EXPECT_EQ(pasteboard.items().size(), 1u);
}

TEST_F(KeystrokesTest, InsertsFasterThanTheRestoreStillPutBackTheUsersClipboard) {
  // A date key held until it auto-repeats inserts every few hundredths of a
  // second: each insert must keep the user's contents, not our last text.
  pasteboard.simulateOtherAppCopy("user's text");
  // The inserts come at 0, 0.03 and 0.06 s, each before the previous restore is due. A fresh
  // snapshot at the second one would save "first" as if it were the user's text.
  keystrokes.insertText("first");
  scheduler.advance(0.03);
  keystrokes.insertText("second");
  scheduler.advance(0.03);
  keystrokes.insertText("third");
  EXPECT_EQ(pasted, (std::vector<std::optional<std::string>>{"first", "second", "third"}));
  scheduler.advance(0.5);
  EXPECT_EQ(pasteboard.items(), std::vector<PasteboardItem>{PasteboardItem::of(PasteboardType::string, "user's text")});
  // No timer may be left over, since it could later write old contents over a newer copy.
  EXPECT_EQ(scheduler.pendingCount(), 0u);

  // Once the restore has run, the next insert snapshots the clipboard anew.
  pasteboard.simulateOtherAppCopy("newer");
  keystrokes.insertText("fourth");
  scheduler.advance(0.1);
  EXPECT_EQ(pasteboard.string(), "newer");
}

TEST_F(KeystrokesTest, WhereTheClipboardSeesThePasteReadTheRestoreWaitsForIt) {
  // A busy application reads the paste late; the user's contents come back
  // only after it has read our text.
  pasteboard.setReportsPasteReads(true);
  pasteboard.simulateOtherAppCopy("user's text");
  keystrokes.insertText("2024-05-06");
  EXPECT_EQ(pasted, (std::vector<std::optional<std::string>>{"2024-05-06"}));
  // Three times the usual 0.1 s passes without a restore, because no read has been reported yet.
  scheduler.advance(0.3);
  EXPECT_EQ(pasteboard.string(), "2024-05-06");
  pasteboard.simulatePasteRead();
  scheduler.advance(PasteSessions::grace);
  EXPECT_EQ(pasteboard.string(), "user's text");
}

TEST_F(KeystrokesTest, PasteAsPlainText) {
  struct Case {
    const char* name;
    std::vector<PasteboardItem> before;
    std::vector<PasteboardItem> after;
    bool pastes;
  };
  const Case cases[] = {
      {"rich text keeps only its plain string",
       {item({{"text/rtf", "{\\rtf1 hi}"}, {"text/html", "<b>hi</b>"}, {"text/plain", "hi"}})},
       {PasteboardItem::of(PasteboardType::string, "hi")},
       true},
      {"an image only changes nothing", {item({{"image/png", "PNG"}})}, {item({{"image/png", "PNG"}})}, false},
      {"an empty clipboard changes nothing", {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pasteboard.simulateOtherAppWrite(c.before);
    // The change count catches what comparing items cannot: clearing the clipboard and writing the
    // same contents again.
    const auto changeCount = pasteboard.changeCount();
    keys.clearPosted();
    pasted.clear();
    keystrokes.pasteAsPlainText();
    EXPECT_EQ(pasteboard.items(), c.after);
    if (c.pastes) {
      EXPECT_EQ(pasted, std::vector<std::optional<std::string>>{"hi"});
    } else {
      EXPECT_TRUE(keys.posted().empty());
      EXPECT_EQ(pasteboard.changeCount(), changeCount);
    }
    // Not restored afterwards.
    scheduler.advance(1);
    EXPECT_EQ(pasteboard.items(), c.after);
  }
}

// A keystroke that reads a pasteboard itself (a terminal's paste, through
// X11's primary selection) shares the time of the action that typed it:
// whatever the action's reads before it waited is gone for it too.
TEST_F(KeystrokesTest, ThePasteKeystrokeCarriesTheActionsReads) {
  struct Case {
    const char* name;
    std::function<void(Keystrokes&)> press;
  };
  const Case cases[] = {
      {"a typed text", [](Keystrokes& k) { k.insertText("2024-05-06"); }},
      {"a plain paste", [](Keystrokes& k) { k.pasteAsPlainText(); }},
  };
  std::optional<double> leftAtKeystroke;
  // This replaces the fixture's reaction, so `pasted` stays empty in this test.
  keys.setApplicationReaction([&](const SyntheticKeyEvent& event) {
    if (event.keyDown && event.keyCode == Keystrokes::keyV) leftAtKeystroke = event.reads.remaining();
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One type, answered after 1.5 s.
    pasteboard.simulateOtherAppCopy("user's text", {.listing = 0, .eachType = 1.5});
    // Without the reset, a case that posts no key would pass on the value left by the case before
    // it.
    leftAtKeystroke.reset();
    c.press(keystrokes);
    // Each action reads the one type once before its keystroke, so 1.5 s of the limit is used up
    // when the key arrives.
    EXPECT_EQ(leftAtKeystroke, PasteboardReads::limit - 1.5);
    // Lets the inserted text's restore run before the next case writes to the clipboard.
    scheduler.advance(1);
  }
}

TEST_F(KeystrokesTest, OpensTheAccessibilitySettings) {
  keystrokes.openAccessibilitySettings();
  EXPECT_EQ(workspace.openedURLs(),
            std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
}

}  // namespace
}  // namespace wf
