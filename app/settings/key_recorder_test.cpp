/*
 * Drives both recorders with key presses and looks at what reaches their callbacks. For the key
 * recorder, Badge stands in for the settings row and its stored list; the combination test uses
 * local variables and logs the order of the writes. Each recording has to be started again,
 * because an accepted key or Escape ends it.
 */
#include "app/settings/key_recorder.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// A shortcut list and one badge on its first row, with the writes counted.
struct Badge {
  std::vector<Shortcut> list;
  int listWrites = 0;
  // Must stay below list: members are initialised in the order they are declared, and the
  // recorder's initialiser reads the id of the first row.
  KeyRecorder recorder;

  // Needs at least one shortcut. The callbacks hold this object's address, so a Badge must not be
  // copied or moved once built.
  explicit Badge(std::vector<Shortcut> shortcuts)
      : list(std::move(shortcuts)),
        recorder(
            {.keyCode = [this] { return list[0].keyCode; },
             .setKeyCode =
                 [this](std::uint16_t code) {
                   list[0].keyCode = code;
                   ++listWrites;
                 },
             .allShortcuts = [this] { return list; },
             .setAllShortcuts =
                 [this](std::vector<Shortcut> all) {
                   list = std::move(all);
                   ++listWrites;
                 }},
            list[0].id()) {}
};

Shortcut row(std::uint16_t keyCode) {
  return Shortcut(Uuid::random(), keyCode, "row", ShortcutAction::insertCustomText(""), true);
}

// F and D can be assigned; minus is the key the recorder must ignore.
constexpr std::uint16_t keyF = 3, keyD = 2, keyMinus = 27;

TEST(KeyRecorder, APressedKeyHeldByAnotherShortcutIsSwapped) {
  struct Case {
    const char* name;
    std::uint16_t badgeKey;
  };
  for (const Case& c : {Case{"badge with a key", keyF}, Case{"badge without a key", Shortcut::noKey}}) {
    SCOPED_TRACE(c.name);
    // Two other rows share D, to show that a swap touches just one of them. With F on the badge,
    // the keys F, D, D become D, F, D.
    Badge badge({row(c.badgeKey), row(keyD), row(keyD)});
    badge.recorder.startRecording();
    badge.recorder.record(keyD);
    EXPECT_EQ(badge.list[0].keyCode, keyD);
    // Only the first other shortcut on D takes the old key.
    EXPECT_EQ(badge.list[1].keyCode, c.badgeKey);
    EXPECT_EQ(badge.list[2].keyCode, keyD);
    EXPECT_FALSE(badge.recorder.isRecording());
    // When the badge had no key, the other row ends up without one, shown as a dash.
    EXPECT_EQ(KeyRecorder::badgeText(badge.list[1].keyCode, false), c.badgeKey == keyF ? "⇪+F" : "⇪+—");
  }
}

TEST(KeyRecorder, OwnKeyUnassignableKeysAndEscape) {
  Badge badge({row(keyF), row(keyD)});
  badge.recorder.record(keyD);  // not recording
  EXPECT_EQ(badge.listWrites, 0);

  badge.recorder.startRecording();
  // An ignored key leaves the recording running, so the next press is still taken; here that is
  // Escape.
  badge.recorder.record(keyMinus);
  EXPECT_TRUE(badge.recorder.isRecording());
  EXPECT_EQ(KeyRecorder::badgeText(badge.list[0].keyCode, badge.recorder.isRecording()), "Press key…");
  badge.recorder.record(escapeKeyCode);
  EXPECT_FALSE(badge.recorder.isRecording());
  // Neither the press before recording, the ignored key nor Escape has written anything.
  EXPECT_EQ(badge.listWrites, 0);
  EXPECT_EQ(badge.list[0].keyCode, keyF);

  badge.recorder.startRecording();
  // Pressing the key the badge already has must not count as a clash with itself, so the second
  // row keeps D.
  badge.recorder.record(keyF);
  EXPECT_EQ(badge.list[0].keyCode, keyF);
  EXPECT_EQ(badge.list[1].keyCode, keyD);
}

TEST(ComboRecorder, RecordsKeyThenFlagsWithoutCapsLock) {
  std::vector<std::string> writes;
  std::uint16_t key = 0;
  std::uint64_t flags = 0;
  ComboRecorder recorder({.setTargetKeyCode =
                              [&](std::uint16_t code) {
                                key = code;
                                writes.push_back("key");
                              },
                          .setTargetModifiers =
                              [&](std::uint64_t value) {
                                flags = value;
                                writes.push_back("flags");
                              }});
  recorder.startRecording();
  // Caps Lock, function and numeric-pad flags are passed in along with command and shift, and must
  // be gone from what is written.
  recorder.record(21, modifier_flags::command | modifier_flags::shift | modifier_flags::capsLock |
                          modifier_flags::function | modifier_flags::numericPad);
  EXPECT_EQ(writes, (std::vector<std::string>{"key", "flags"}));
  // The command flag is shown as Ctrl and key 21 as 4; a flag that slipped through the mask could
  // change this text.
  EXPECT_EQ(ComboRecorder::badgeText(key, flags, recorder.isRecording()), "Ctrl+Shift+4");

  recorder.startRecording();
  EXPECT_EQ(ComboRecorder::badgeText(key, flags, recorder.isRecording()), "Press combo…");
  // Escape cancels even with a modifier held, and the combination recorded before stays in place.
  recorder.record(escapeKeyCode, modifier_flags::command);
  EXPECT_FALSE(recorder.isRecording());
  EXPECT_EQ(key, 21);

  recorder.startRecording();
  recorder.record(0, 0);
  EXPECT_EQ(ComboRecorder::badgeText(key, flags, false), "Click to record…");
}

}  // namespace
}  // namespace wf
