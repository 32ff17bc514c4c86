// The entry list stays put while rows are measured and while the notebook
// changes: only rows on screen are laid out, and whatever is at the top of
// the list stays there.
#include "app/notebook/ui/notebook_entry_list_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include "app/notebook/ui/notebook_window_test_support.h"

namespace wf {
namespace {

using test::berlinTime;
using test::note;
using Harness = test::NotebookWindowHarness;

// Thirty days of ten notes whose texts run from one line to several, so
// measured heights differ from the estimate.
std::vector<NotebookEntry> month() {
  std::vector<NotebookEntry> entries;
  for (int day = 1; day <= 30; ++day)
    for (int i = 0; i < 10; ++i) {
      std::string text = "Note " + std::to_string(day) + "." + std::to_string(i) + ":";
      for (int w = 0; w < (day * 7 + i * 13) % 60; ++w) text += " word";
      entries.push_back(note(text, berlinTime(2026, 3, 1, 8, 0).adding((day - 1) * 86400.0 + i * 60.0)));
    }
  return entries;
}

struct Top {
  std::string text;
  int y = 0;
};

Top topOf(Harness& h) {
  auto& list = h.window->entryList();
  list.layoutRows();
  const int row = *list.firstVisibleRow();
  const auto* entry = h.window->entryModel().entry(row);
  return {entry ? entry->text : "row " + std::to_string(row), list.visualRect(list.model()->index(row, 0)).top()};
}

TEST(NotebookEntryListView, ScrollingUpIntoRowsNotYetMeasuredMovesByTheStepOnly) {
  Harness h(month());
  auto& list = h.window->entryList();
  QScrollBar* bar = list.verticalScrollBar();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  list.layoutRows();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    const Top before = topOf(h);
    const int row = *list.firstVisibleRow();
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    list.layoutRows();
    EXPECT_EQ(list.visualRect(list.model()->index(row, 0)).top(), before.y + bar->singleStep());
  }
}

TEST(NotebookEntryListView, TheTopEntryStaysWhenTheNotebookChangesAboveIt) {
  Harness h(month());
  auto& list = h.window->entryList();
  list.scrollTo(list.model()->index(h.rowOf(h.rows()[150]), 0));
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->value() + 25);
  const Top before = topOf(h);

  // Another part of the program deletes a note shown above, and adds one.
  const std::string above = h.rows()[20];
  ASSERT_TRUE(h.store->deleteEntry(h.window->entryModel().entry(20)->id).has_value());
  ASSERT_TRUE(h.store->addEntry("new", std::nullopt, false, std::nullopt).has_value());
  h.turn();
  const Top after = topOf(h);
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.y, before.y);
  const auto rows = h.rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), above), 0);
}

TEST(NotebookEntryListView, ANarrowerWindowWrapsAnewAndKeepsTheTopRow) {
  Harness h(month(), QSize(1000, 600));
  auto& list = h.window->entryList();
  list.scrollTo(list.model()->index(120, 0));
  const Top before = topOf(h);
  const int tallBefore = list.visualRect(list.model()->index(121, 0)).height();
  h.window->resize(700, 600);
  const Top after = topOf(h);
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.y, before.y);
  EXPECT_GE(list.visualRect(list.model()->index(121, 0)).height(), tallBefore);
}

TEST(NotebookEntryListView, ButtonsShowOnlyUnderThePointer) {
  Harness h(month());
  auto& list = h.window->entryList();
  const int row = 1;
  const QPoint inside = list.visualRect(list.model()->index(row, 0)).center();
  QTest::mouseMove(list.viewport(), inside);
  EXPECT_EQ(list.hoveredRow(), row);
  EXPECT_TRUE(list.rowOption(row).state.testFlag(QStyle::State_MouseOver));
  EXPECT_FALSE(list.rowOption(row + 1).state.testFlag(QStyle::State_MouseOver));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(list.viewport(), &leave);
  EXPECT_EQ(list.hoveredRow(), std::nullopt);
}

}  // namespace
}  // namespace wf
