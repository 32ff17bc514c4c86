// The two badges of a shortcut row record from Qt key events, translated
// by position from the X key code.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/settings/shortcuts_section.h"
#include "app/settings/ui/settings_test_support.h"
#include "app/settings/ui/shortcuts_tab.h"

namespace wf {
namespace {

using test::pressKey;
namespace xkey = test::xkey;

Shortcut snippet(std::uint16_t keyCode, std::string label) {
  return Shortcut(Uuid::random(), keyCode, std::move(label), ShortcutAction::insertCustomText(""), true);
}

struct RecordersFixture {
  test::AppStateHarness h;
  AppState& state = h.build();
  std::unique_ptr<ShortcutsTab> tab;

  void show(std::vector<Shortcut> shortcuts) {
    state.shortcuts.set(std::move(shortcuts));
    tab = std::make_unique<ShortcutsTab>(state, ShortcutsTab::Services{.clock = h.scheduler});
    tab->resize(760, 520);
    tab->show();
    test::settle(h);
  }
  ShortcutRow& row(std::size_t i) { return *tab->rows().at(i); }
};

TEST(KeyRecorderView, PressingAKeyTakesItAndGivesTheOldKeyToItsHolder) {
  RecordersFixture f;
  f.show({snippet(3, "mine"), snippet(2, "other")});  // F and D
  KeyRecorderView& badge = f.row(0).keyRecorder();
  EXPECT_EQ(badge.accessibleName(), QStringLiteral("⇪+F"));
  QTest::mouseClick(&badge, Qt::LeftButton);
  EXPECT_EQ(badge.accessibleName(), QStringLiteral("Press key…"));
  // The key arrives wherever the focus is; the badge takes it.
  pressKey(*f.row(1).snippetField(), xkey::d, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
  test::settle(f.h);
  EXPECT_EQ((*f.state.shortcuts)[0].keyCode, 2);
  EXPECT_EQ((*f.state.shortcuts)[1].keyCode, 3);
  EXPECT_EQ(f.row(0).keyRecorder().accessibleName(), QStringLiteral("⇪+D"));
  EXPECT_EQ(f.row(1).keyRecorder().accessibleName(), QStringLiteral("⇪+F"));
  EXPECT_TRUE(f.row(1).snippetField()->text().isEmpty());
  EXPECT_FALSE(f.row(0).keyRecorder().isRecording());
}

// The badge is 90 points wide: "Press key…" keeps its 6-point margins
// clear inside the recording outline rather than filling the badge.
TEST(KeyRecorderView, WhatItSaysStaysInsideItsMargins) {
  RecordersFixture f;
  f.show({snippet(3, "mine")});
  KeyRecorderView& badge = f.row(0).keyRecorder();
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "showing its key");
    if (recording) QTest::mouseClick(&badge, Qt::LeftButton);
    ASSERT_EQ(badge.isRecording(), recording);
    ASSERT_EQ(badge.width(), 90);
    const QImage picture = badge.grab().toImage();
    // Inside the outline, on the badge's own fill.
    const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
    const QColor fill = picture.pixelColor(inside.left(), inside.top());
    const QRect ink = test::inkBounds(picture.copy(inside), fill).translated(inside.topLeft());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 8);
    EXPECT_LE(ink.right(), badge.width() - 9);
  }
}

TEST(KeyRecorderView, UnnamedKeysAreIgnoredAndEscapeCancels) {
  RecordersFixture f;
  f.show({snippet(3, "mine")});
  KeyRecorderView& badge = f.row(0).keyRecorder();
  QTest::mouseClick(&badge, Qt::LeftButton);
  pressKey(*f.row(0).snippetField(), xkey::minus, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
  // A key X reports without a known code (a media key, say).
  pressKey(*f.row(0).snippetField(), 250);
  EXPECT_TRUE(badge.isRecording());
  EXPECT_EQ(badge.accessibleName(), QStringLiteral("Press key…"));
  // The field got none of the keys typed while recording.
  EXPECT_TRUE(f.row(0).snippetField()->text().isEmpty());
  pressKey(*f.row(0).snippetField(), xkey::escape, Qt::Key_Escape);
  EXPECT_FALSE(badge.isRecording());
  EXPECT_EQ((*f.state.shortcuts)[0].keyCode, 3);
  // Keys go to the field again.
  f.row(0).snippetField()->setFocus();
  QTest::keyClicks(f.row(0).snippetField(), "hi");
  EXPECT_EQ(f.row(0).snippetField()->text(), QStringLiteral("hi"));
}

TEST(KeyRecorderView, LeavingTheScreenEndsTheRecording) {
  RecordersFixture f;
  f.show({snippet(3, "mine")});
  KeyRecorderView& badge = f.row(0).keyRecorder();
  QTest::mouseClick(&badge, Qt::LeftButton);
  f.tab->hide();
  EXPECT_FALSE(badge.isRecording());
  pressKey(*f.tab, xkey::d);
  EXPECT_EQ((*f.state.shortcuts)[0].keyCode, 3);
}

TEST(ComboRecorderView, RecordsTheKeyWithItsModifiers) {
  RecordersFixture f;
  f.show({ShortcutsSection::newKeyCombo(0)});
  ComboRecorderView* badge = f.row(0).comboRecorder();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->accessibleName(), QStringLiteral("Ctrl+A"));
  QTest::mouseClick(badge, Qt::LeftButton);
  EXPECT_EQ(badge->accessibleName(), QStringLiteral("Press combo…"));
  // Control (Command) and Shift pressed first are not keys of their own.
  pressKey(*f.tab, 37, Qt::Key_Control, Qt::ControlModifier);
  pressKey(*f.tab, 50, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(badge->isRecording());
  pressKey(*f.tab, xkey::four, Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier);
  test::settle(f.h);
  EXPECT_EQ((*f.state.shortcuts)[0].action, ShortcutAction::simulateKeyCombo(21, 0x100000 | 0x20000));
  EXPECT_EQ(f.row(0).comboRecorder()->accessibleName(), QStringLiteral("Ctrl+Shift+4"));

  // A plain A is key 0 without flags: nothing to show yet.
  QTest::mouseClick(f.row(0).comboRecorder(), Qt::LeftButton);
  pressKey(*f.tab, xkey::a, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  test::settle(f.h);
  EXPECT_EQ(f.row(0).comboRecorder()->accessibleName(), QStringLiteral("Click to record…"));

  // Super is Control, Alt is Option; Escape cancels with any modifiers.
  QTest::mouseClick(f.row(0).comboRecorder(), Qt::LeftButton);
  pressKey(*f.tab, xkey::space, Qt::Key_Space, Qt::MetaModifier | Qt::AltModifier);
  test::settle(f.h);
  EXPECT_EQ(f.row(0).comboRecorder()->accessibleName(), QStringLiteral("Alt+Super+Space"));
  QTest::mouseClick(f.row(0).comboRecorder(), Qt::LeftButton);
  pressKey(*f.tab, xkey::escape, Qt::Key_Escape, Qt::ControlModifier);
  test::settle(f.h);
  EXPECT_FALSE(f.row(0).comboRecorder()->isRecording());
  EXPECT_EQ(f.row(0).comboRecorder()->accessibleName(), QStringLiteral("Alt+Super+Space"));
}

}  // namespace
}  // namespace wf
