#include "app/settings/ui/formats_tab.h"

#include <gtest/gtest.h>

#include <QTest>
#include <set>
#include <string>

#include "app/settings/ui/settings_test_support.h"
#include "tests/support/drawn_texts.h"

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

// The runs of text a widget paints, in its own coordinates.
std::vector<test::DrawnText> drawnTexts(QWidget& widget) {
  test::DrawnTexts device(widget.size());
  widget.render(&device);
  return device.texts();
}

// The example stands in a frame 140 points wide at the row's end, against
// its trailing edge, and takes as many lines as it needs: every character
// of a long one is laid out inside the frame, between words where it can
// and inside a run that has no place to break; a short one keeps its line.
TEST(FormatsTab, AnExampleWrapsWholeInItsFrame) {
  struct Case {
    const char* name;
    std::string pattern;
    std::string example;
    bool wraps;
  };
  // A pattern of thousands of fields with nothing between them.
  std::string fields, run;
  for (int i = 0; i < 1000; ++i) {
    fields += "EEEEyyyy";
    run += "Tuesday2025";
  }
  for (const Case& c : {
           Case{"words", "EEEE dd.MM.yyyy HH:mm:ss", "Tuesday 10.06.2025 09:00:00", true},
           Case{"one run with no place to break", "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "2025-06-10T09:00:00.000+0000", true},
           Case{"a run of thousands of characters", fields, run, true},
           Case{"short", "EEE d MMM", "Tue 10 Jun", false},
       }) {
    SCOPED_TRACE(c.name);
    FormatsPage page;
    page.window->show();
    page.s.state.dateFormat.set(c.pattern);
    // The example redraws on the next turn, and the row takes its new
    // height on the one after.
    page.s.settle();
    page.s.settle();
    WrappingLabel& example = page.tab->dateExample();
    EXPECT_EQ(example.text().toStdString(), c.example);
    // In its place at the row's end, after the field, inside the row.
    EXPECT_EQ(example.width(), 140);
    EXPECT_GT(example.x(), page.tab->dateField().geometry().right());
    EXPECT_LE(example.geometry().right(), example.parentWidget()->width() - 1);
    EXPECT_LE(example.geometry().bottom(), example.parentWidget()->height() - 1);

    QString laidOut;
    std::set<qreal> baselines;
    qreal trailing = 0;
    for (const test::DrawnText& run : drawnTexts(example)) {
      SCOPED_TRACE(run.text.toStdString());
      laidOut += run.text;
      baselines.insert(run.extent.top());
      trailing = std::max(trailing, run.extent.right());
      EXPECT_GE(run.extent.left(), -0.5);
      EXPECT_LE(run.extent.right(), 140.5);
      EXPECT_TRUE(run.isWhole());
      EXPECT_GT(run.extent.top(), 0);
      EXPECT_LT(run.extent.top(), example.height());
    }
    // Every character, whatever spaces the line breaks took.
    EXPECT_EQ(laidOut.remove(u' ').toStdString(), QString::fromStdString(c.example).remove(u' ').toStdString());
    EXPECT_EQ(baselines.size() > 1, c.wraps) << baselines.size() << " lines";
    EXPECT_NEAR(trailing, 140, 1);
  }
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
