#include "app/settings/ui/formats_tab.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/settings/ui/settings_test_support.h"

namespace wf {
namespace {

struct FormatsPage : test::OpenSection<FormatsTab> {
  FormatsPage() : OpenSection(SettingsTab::formats) {}
};

TEST(FormatsTab, TheDefaultsShowTodaysDateAndTheTime) {
  FormatsPage page;
  EXPECT_EQ(page.tab->dateField().text(), QStringLiteral("yyyy-MM-dd"));
  EXPECT_EQ(page.tab->timeField().text(), QStringLiteral("HH:mm"));
  EXPECT_EQ(page.tab->dateExample().text(), QStringLiteral("2025-06-10"));
  EXPECT_EQ(page.tab->timeExample().text(), QStringLiteral("09:00"));
}

TEST(FormatsTab, EachKeystrokeStoresThePatternAndRedrawsTheExample) {
  FormatsPage page;
  page.tab->dateField().clear();
  QTest::keyClicks(&page.tab->dateField(), "EEEE");
  EXPECT_EQ(*page.s.state.dateFormat, "EEEE");
  EXPECT_EQ(page.s.h.defaults.string("dateFormat"), "EEEE");
  // English names whatever the user's language.
  EXPECT_EQ(page.tab->dateExample().text(), QStringLiteral("Tuesday"));
  // Every insert-date shortcut takes the pattern.
  for (const Shortcut& shortcut : *page.s.state.shortcuts)
    if (shortcut.action.kind() == ShortcutAction::Kind::insertDate) {
      EXPECT_EQ(shortcut.action, ShortcutAction::insertDate("EEEE"));
    }

  // The example shows the time of the last redraw; it does not tick.
  page.s.h.scheduler.advance(120);
  EXPECT_EQ(page.tab->timeExample().text(), QStringLiteral("09:00"));
  QTest::keyClick(&page.tab->timeField(), Qt::Key_Backspace);
  QTest::keyClicks(&page.tab->timeField(), "m");
  EXPECT_EQ(page.tab->timeExample().text(), QStringLiteral("09:02"));
}

// An example wider than its 140 points is cut at its end with an
// ellipsis, never shown from the middle of a word.
TEST(FormatsTab, ALongExampleEndsInAnEllipsis) {
  FormatsPage page;
  page.window->show();
  page.tab->dateField().selectAll();
  QTest::keyClicks(&page.tab->dateField(), "EEEE dd.MM.yyyy HH:mm:ss");
  page.s.settle();
  const ElidedLabel& example = page.tab->dateExample();
  EXPECT_EQ(example.fullText(), QStringLiteral("Tuesday 10.06.2025 09:00:00"));
  EXPECT_TRUE(example.text().startsWith(QStringLiteral("Tuesday"))) << example.text().toStdString();
  EXPECT_TRUE(example.text().endsWith(QChar(0x2026))) << example.text().toStdString();
  EXPECT_LE(example.fontMetrics().horizontalAdvance(example.text()), example.contentsRect().width());
  // In its place at the row's end, after the field.
  EXPECT_EQ(example.width(), 140);
  EXPECT_GT(example.x(), page.tab->dateField().geometry().right());
  EXPECT_LE(example.geometry().right(), example.parentWidget()->width() - 1);
  // A short one is shown whole.
  page.tab->timeField().selectAll();
  QTest::keyClicks(&page.tab->timeField(), "HH:mm");
  EXPECT_EQ(page.tab->timeExample().text(), QStringLiteral("09:00"));
}

TEST(FormatsTab, AnEmptyPatternIsStoredAndShowsNoExample) {
  FormatsPage page;
  page.tab->dateField().selectAll();
  QTest::keyClick(&page.tab->dateField(), Qt::Key_Delete);
  EXPECT_EQ(page.s.h.defaults.string("dateFormat"), "");
  EXPECT_EQ(page.tab->dateExample().text(), QString());
}

TEST(FormatsTab, APatternChangedElsewhereShowsAndLeavingKeepsIt) {
  FormatsPage page;
  page.s.state.timeFormat.set("hh:mm a");
  page.s.settle();
  EXPECT_EQ(page.tab->timeField().text(), QStringLiteral("hh:mm a"));
  EXPECT_EQ(page.tab->timeExample().text(), QStringLiteral("09:00 AM"));
  page.s.state.settingsTab.set(SettingsTab::general);
  page.s.state.settingsTab.set(SettingsTab::formats);
  auto* again = static_cast<FormatsTab*>(page.window->splitView().page());
  EXPECT_EQ(again->timeField().text(), QStringLiteral("hh:mm a"));
}

TEST(FormatsTab, TheReferenceListsTheTokensInTheAccentColour) {
  FormatsPage page;
  std::vector<QString> tokens;
  for (QLabel* token : page.tab->hintTokens()) {
    tokens.push_back(token->text());
    EXPECT_EQ(token->foregroundRole(), QPalette::Link);
  }
  EXPECT_EQ(tokens, (std::vector<QString>{"yyyy", "MM", "dd", "HH", "hh", "mm", "ss", "a", "EEEE", "EEE"}));
}

}  // namespace
}  // namespace wf
