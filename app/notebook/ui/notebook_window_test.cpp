/*
 * Drives a whole notebook window through a harness with mouse and key events, then checks what the
 * panes show, what state the window holds and what reached the store, the clipboard and the
 * workspace. The panes are read back as strings: "2026-03-14 3" is a sidebar day with its count,
 * "# " starts a header row and "--" is a divider. A control's effect on the rows is expected at
 * once, whereas store changes and scrolls need h.turn() or an advance of the scheduler first. The
 * later tests feed in very long keys, names and addresses and check how much of them is shown.
 */
#include "app/notebook/ui/notebook_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/qt_text.h"
#include "platform/base/text.h"
#include "tests/support/drawn_texts.h"

namespace wf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::berlinTime;
using test::note;
using Part = NotebookEntryDelegate::Part;
using Harness = test::NotebookWindowHarness;

// The address matters to the searches: "cach" finds "Invalidate on write" through the word caching
// in it, as the note's own text does not contain it.
const NoteSource safari{"Safari", "com.apple.Safari", "https://news.example.org/caching"};
const NoteSource firefox{"Firefox", "org.mozilla.firefox", "https://fr.example.org/cafes"};

// Three days of notes; today is the 14th.
std::vector<NotebookEntry> threeDays() {
  // The 14th is given as 08:05, 09:20, 09:10, which is neither newest first nor oldest first, so a
  // list that merely kept or reversed this order would fail. The note about Paris is the one
  // highlighted entry, which the pinning test relies on.
  return {
      note("Old idea", berlinTime(2026, 3, 12, 18, 0)),
      note("Caching is hard", berlinTime(2026, 3, 13, 10, 0), safari),
      note("Retry with backoff", berlinTime(2026, 3, 13, 11, 0), std::nullopt, "from the design review"),
      note("Draft intro", berlinTime(2026, 3, 14, 8, 5)),
      note("Les cafés de Paris", berlinTime(2026, 3, 14, 9, 20), firefox, "for the trip", true),
      note("Invalidate on write", berlinTime(2026, 3, 14, 9, 10), safari),
  };
}

TEST(NotebookWindow, ListsDaysNewestFirstAndEntriesNewestFirstInsideEachDay) {
  Harness h(threeDays());
  // The number after each day is its count of listed notes.
  EXPECT_THAT(h.sidebar(), ElementsAre("2026-03-14 3", "2026-03-13 2", "2026-03-12 1"));
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "Les cafés de Paris", "Invalidate on write", "Draft intro", "--",
                                    "# 2026-03-13", "Retry with backoff", "Caching is hard", "--", "# 2026-03-12",
                                    "Old idea", "--"));
  // isToday() takes a section's number, not a row: section 0 is the newest day, the 14th.
  EXPECT_TRUE(h.window->entryModel().isToday(0));
  EXPECT_FALSE(h.window->entryModel().isToday(1));
  EXPECT_EQ(h.window->sidebarModel().index(0).data(NotebookDayListModel::isTodayRole).toBool(), true);
  EXPECT_EQ(h.window->searchField().placeholderText(), QStringLiteral("Search notebook…"));
  EXPECT_EQ(h.window->newNoteField().placeholderText(), QStringLiteral("Add a note…"));
  EXPECT_EQ(h.window->sortButton(NotebookSortOrder::newestFirst).text(), QStringLiteral("Newest First"));
  EXPECT_TRUE(h.window->sortButton(NotebookSortOrder::newestFirst).isChecked());
  EXPECT_EQ(h.window->pinButton().toolTip(), QStringLiteral("Pin highlighted entries to top"));
  EXPECT_EQ(h.window->todayButton().toolTip(), QStringLiteral("Show today only"));
}

TEST(NotebookWindow, SearchFiltersBothPanesAsTheUserTypes) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<std::string> sidebar;
    std::vector<std::string> rows;
  };
  // The first two cases match a note's source, by name in any case and by a part of the address.
  // The third types an e followed by the combining accent U+0301 and still finds the note, while
  // leaving the accent out finds nothing. "design review" stands only in the comment of "Retry
  // with backoff", and comments are not searched.
  const Case cases[] = {
      {"an application in capitals", "SAFARI", {"2026-03-14 1", "2026-03-13 1"},
       {"# 2026-03-14", "Invalidate on write", "--", "# 2026-03-13", "Caching is hard", "--"}},
      {"part of an address", "fr.example", {"2026-03-14 1"}, {"# 2026-03-14", "Les cafés de Paris", "--"}},
      {"the accent written apart", "cafe\xCC\x81", {"2026-03-14 1"}, {"# 2026-03-14", "Les cafés de Paris", "--"}},
      {"without the accent", "cafes de", {}, {}},
      {"a word of a comment", "design review", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, so that one search text is not typed onto the end of the last.
    Harness h(threeDays());
    test::type(h.window->searchField(), c.typed);
    // The counts are of matching notes: the 14th shows 1 for "SAFARI", though it holds three.
    EXPECT_EQ(h.sidebar(), c.sidebar);
    EXPECT_EQ(h.rows(), c.rows);
  }
}

TEST(NotebookWindow, SortOrderAndPinningApplyInsideEachDay) {
  Harness h(threeDays());
  // The times on the 14th now run 08:05, 09:10, 09:20. The days themselves stay newest first,
  // since the order applies inside a day.
  QTest::mouseClick(&h.window->sortButton(NotebookSortOrder::oldestFirst), Qt::LeftButton);
  EXPECT_EQ(h.window->state().sortOrder, NotebookSortOrder::oldestFirst);
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "Draft intro", "Invalidate on write", "Les cafés de Paris", "--",
                                    "# 2026-03-13", "Caching is hard", "Retry with backoff", "--", "# 2026-03-12",
                                    "Old idea", "--"));
  // The highlighted note of 09:20 would be last by time and moves to the top of its day. The
  // others keep their order, and days without a highlight do not change.
  QTest::mouseClick(&h.window->pinButton(), Qt::LeftButton);
  EXPECT_TRUE(h.window->state().highlightsOnTop);
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "Les cafés de Paris", "Draft intro", "Invalidate on write", "--",
                                    "# 2026-03-13", "Caching is hard", "Retry with backoff", "--", "# 2026-03-12",
                                    "Old idea", "--"));
  QTest::mouseClick(&h.window->pinButton(), Qt::LeftButton);
  // Row 0 is the header, so row 1 is the day's first note: with the pin off, the oldest one leads
  // again.
  EXPECT_EQ(h.rows()[1], "Draft intro");
}

TEST(NotebookWindow, TodayOnlyShowsTodaysSectionWhileTheSidebarKeepsEveryDay) {
  Harness h(threeDays());
  QTest::mouseClick(&h.window->todayButton(), Qt::LeftButton);
  EXPECT_TRUE(h.window->todayButton().isChecked());
  EXPECT_EQ(h.window->todayButton().toolTip(), QStringLiteral("Show all dates"));
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "Les cafés de Paris", "Invalidate on write", "Draft intro", "--"));
  // The sidebar keeps its three days, so another day can still be chosen while the list shows
  // today.
  EXPECT_EQ(h.sidebar().size(), 3u);
  QTest::mouseClick(&h.window->todayButton(), Qt::LeftButton);
  // Three headers, six notes and three dividers.
  EXPECT_EQ(h.rows().size(), 12u);
  // Turning it on asked for a scroll to today, made on the next turn.
  h.turn();
  // The queued task takes the target away, so a later refresh does not scroll the list again.
  EXPECT_EQ(h.window->state().scrollTarget, std::nullopt);
}

// Enough notes on earlier days that the list scrolls.
std::vector<NotebookEntry> manyDays() {
  // Seventy-two notes, six on each day from the 1st to the 12th of March. None falls on the 14th,
  // the harness's today, which the test of an empty today needs.
  std::vector<NotebookEntry> entries;
  for (int day = 1; day <= 12; ++day)
    for (int i = 0; i < 6; ++i)
      entries.push_back(note("Note " + std::to_string(i) + " of March " + std::to_string(day) +
                                 ": a sentence long enough to take a line of its own in the list.",
                             berlinTime(2026, 3, day, 9, i)));
  return entries;
}

// The day must be listed: the optional is dereferenced without a check.
int headerRow(Harness& h, const std::string& key) { return *h.window->entryModel().headerRow(key); }

TEST(NotebookWindow, ASidebarDayScrollsItsSectionToTheTopAfterTheTurnEasingOverAThirdOfASecond) {
  Harness h(manyDays());
  auto& list = h.window->entryList();
  // The list has to start at the top, or the check after the click would prove nothing.
  ASSERT_EQ(list.firstVisibleRow(), 0);
  h.clickSidebarDay("2026-03-04");
  // Nothing moves inside the click; the scroll starts on the next turn.
  EXPECT_EQ(list.firstVisibleRow(), 0);
  h.turn();
  EXPECT_TRUE(list.isScrollAnimating());
  // The scheduler's time moves only when told to. At 0.15 seconds the scroll is still under way;
  // another 0.25 make 0.4, past the third of a second it takes.
  h.scheduler().advance(0.15);
  EXPECT_TRUE(list.isScrollAnimating());
  h.scheduler().advance(0.25);
  EXPECT_FALSE(list.isScrollAnimating());
  EXPECT_EQ(list.firstVisibleRow(), headerRow(h, "2026-03-04"));
  // The section's top is the list's top; the list's own margin scrolled away.
  EXPECT_EQ(list.visualRect(list.model()->index(headerRow(h, "2026-03-04"), 0)).top(), 0);
  EXPECT_EQ(h.window->state().scrollTarget, std::nullopt);

  // The same day again scrolls again.
  list.verticalScrollBar()->setValue(0);
  // The first scroll used up the target, so this click must set it anew although nothing else in
  // the state changes.
  h.clickSidebarDay("2026-03-04");
  h.turn();
  h.scheduler().advance(0.4);
  EXPECT_EQ(list.firstVisibleRow(), headerRow(h, "2026-03-04"));
}

TEST(NotebookWindow, TodayOnlyOnADayWithoutNotesListsNothingUntilADayIsChosen) {
  Harness h(manyDays());
  QTest::mouseClick(&h.window->todayButton(), Qt::LeftButton);
  // Gives the scroll to today time to run. No header exists for that day, so the target is dropped
  // and the list stays empty.
  h.scheduler().advance(0.4);
  EXPECT_THAT(h.rows(), IsEmpty());
  EXPECT_EQ(h.sidebar().size(), 12u);

  h.clickSidebarDay("2026-03-09");
  // Choosing a day turns the today switch off; otherwise the chosen section would not be in the
  // list to scroll to.
  EXPECT_FALSE(h.window->state().showTodayOnly);
  EXPECT_FALSE(h.window->todayButton().isChecked());
  h.turn();
  h.scheduler().advance(0.4);
  EXPECT_EQ(h.window->entryList().firstVisibleRow(), headerRow(h, "2026-03-09"));
}

TEST(NotebookWindow, RowButtonsHighlightCopyAndDeleteThroughTheStore) {
  Harness h(threeDays());
  h.click("Draft intro", Part::highlightButton);
  // The store keeps its own order, in which "Draft intro" of 08:05 is the day's first entry,
  // although the list shows it last.
  EXPECT_TRUE(h.store->entriesForDay("2026-03-14")[0].isHighlighted);
  // Lets the queued refresh run, so the next click finds its row in an up-to-date list.
  h.turn();

  h.click("Caching is hard", Part::copyButton);
  ASSERT_EQ(h.pasteboard.items().size(), 1u);
  // One representation means the text went in alone, with no second format beside it.
  EXPECT_EQ(h.pasteboard.items()[0].representations.size(), 1u);
  EXPECT_EQ(h.pasteboard.string(), "Caching is hard");

  h.click("Old idea", Part::deleteButton);
  h.turn();
  // The day's last note went, and the day with it.
  EXPECT_THAT(h.sidebar(), ElementsAre("2026-03-14 3", "2026-03-13 2"));
  const auto rows = h.rows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Old idea"), 0);
  EXPECT_FALSE(h.window->problemLine().isVisible());
}

// Each case makes the store's save fail, then looks for three things: the message, the unchanged
// notebook, and the message going away after the next success.
TEST(NotebookWindow, AChangeTheStoreRefusesIsUndoneAndSaid) {
  struct Case {
    const char* name;
    Part part;
    QString said;
  };
  // Just the beginning of the message is compared; what follows the colon is the description of
  // the error.
  const Case cases[] = {
      {"delete", Part::deleteButton, QStringLiteral("Couldn't delete the note: ")},
      {"highlight", Part::highlightButton, QStringLiteral("Couldn't change the highlight: ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(threeDays());
    // With renameat failing the notebook file cannot be replaced, so the store refuses the change.
    h.notebook.ops.failCall(test::ScriptedFileOps::Call::renameat);
    h.click("Caching is hard", c.part);
    h.turn();
    EXPECT_TRUE(h.window->problemLine().isVisible());
    EXPECT_TRUE(h.window->problemLine().text().startsWith(c.said)) << h.window->problemLine().text().toStdString();
    const auto rows = h.rows();
    // Both checks run in both cases: the count of 1 shows an undone deletion, the flag below an
    // undone highlight.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Caching is hard"), 1);
    EXPECT_FALSE(h.store->entriesForDay("2026-03-13")[0].isHighlighted);

    // The next change that works clears the line.
    h.notebook.ops.clear();
    h.click("Old idea", Part::highlightButton);
    // No turn is needed before this check, because report() hides the line within the click
    // itself.
    EXPECT_FALSE(h.window->problemLine().isVisible());
  }
}

TEST(NotebookWindow, OnlyWebAddressesOpen) {
  Harness h({note("From the web", berlinTime(2026, 3, 14, 9, 0), safari),
             note("From a script", berlinTime(2026, 3, 14, 8, 0),
                  NoteSource{"Browser", std::nullopt, "javascript:alert(document.cookie)"})});
  // Both links are clicked, and just the https address may reach the workspace. The javascript:
  // one does not count as an address that opens.
  h.click("From the web", Part::link);
  h.click("From a script", Part::link);
  EXPECT_THAT(h.workspace.openedURLs(), ElementsAre("https://news.example.org/caching"));
}

TEST(NotebookWindow, ANewNoteIsTrimmedStoredUnderTodayAndTheFieldEmptied) {
  Harness h(threeDays());
  QLineEdit& field = h.window->newNoteField();
  QTest::keyClicks(&field, QStringLiteral("   "));
  // Spaces alone are not a note: the button stays disabled, and Return neither stores anything nor
  // clears the field.
  EXPECT_FALSE(h.window->addButton().isEnabled());
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(field.text(), QStringLiteral("   "));
  EXPECT_EQ(h.store->entriesForDay("2026-03-14").size(), 3u);

  // The three spaces are still in the field, so this text is typed behind them; the stored note
  // must come out without them.
  QTest::keyClicks(&field, QStringLiteral("ask about the cache budget\t"));
  EXPECT_TRUE(h.window->addButton().isEnabled());
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(field.text(), QString());
  EXPECT_FALSE(h.window->addButton().isEnabled());
  const auto today = h.store->entriesForDay("2026-03-14");
  ASSERT_EQ(today.size(), 4u);
  // The store puts the new note at the end of its day. In the window, sorted newest first, the
  // same note is row 1, right under the header.
  EXPECT_EQ(today.back().text, "ask about the cache budget");
  // A note typed by hand has no application or page it came from.
  EXPECT_EQ(today.back().source, std::nullopt);
  h.turn();
  EXPECT_EQ(h.rows()[1], "ask about the cache budget");
}

// A note pasted into the field is added whole, however long.
TEST(NotebookWindow, ALongPastedNoteIsAddedWhole) {
  Harness h(threeDays());
  QString pasted;
  while (pasted.size() < 50'000) pasted += QStringLiteral("a line of the pasted article ");
  // A QLineEdit holds 32767 characters by default. The 50,000 here go past that, so the test fails
  // if the field keeps its usual limit.
  h.window->newNoteField().insert(pasted);
  QTest::keyClick(&h.window->newNoteField(), Qt::Key_Return);
  const auto today = h.store->entriesForDay("2026-03-14");
  ASSERT_EQ(today.size(), 4u);
  // The repeated phrase ends in a space, which is trimmed when the note is added, so the expected
  // text is trimmed too.
  const std::string added = pasted.trimmed().toStdString();
  EXPECT_EQ(today.back().text.size(), added.size());
  // Compared inside EXPECT_TRUE, so that a failure does not print both texts of 50,000 characters.
  EXPECT_TRUE(today.back().text == added);
}

TEST(NotebookWindow, ChangesFromElsewhereShowWithTheWindowsChoicesKept) {
  Harness h(threeDays());
  QTest::keyClicks(&h.window->searchField(), QStringLiteral("cach"));
  QTest::mouseClick(&h.window->sortButton(NotebookSortOrder::oldestFirst), Qt::LeftButton);
  // Gives the new notes a time a minute later than the harness's 09:30. Sorted oldest first,
  // "Cache stampede" therefore follows the note of 09:10.
  h.scheduler().advance(60);
  // These calls go straight to the store, past the window. Two changes in a row are both shown
  // after one turn.
  ASSERT_TRUE(h.store->addEntry("Cache stampede", std::nullopt, false, std::nullopt).has_value());
  ASSERT_TRUE(h.store->addEntry("Unrelated", std::nullopt, false, std::nullopt).has_value());
  h.turn();
  // "Invalidate on write" was saved from a page about caching.
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "Invalidate on write", "Cache stampede", "--", "# 2026-03-13",
                                    "Caching is hard", "--"));
  // "Unrelated" is stored under the 14th as well, but does not match the search and is not
  // counted.
  EXPECT_THAT(h.sidebar(), ElementsAre("2026-03-14 2", "2026-03-13 1"));
}

TEST(NotebookWindow, TodayMovesToTheNewDateAtTheNextRedrawAfterMidnight) {
  Harness h(threeDays());
  // 09:30 to 00:01 the next day.
  h.scheduler().advance(14.5 * 3600 + 60);

  // Today only, turned on after midnight, shows the new day, which has no
  // notes yet; the 14th is an ordinary day again.
  QTest::mouseClick(&h.window->todayButton(), Qt::LeftButton);
  // The click's refresh asks the clock again and gets 2026-03-15, a day with no notes.
  EXPECT_THAT(h.rows(), IsEmpty());
  EXPECT_EQ(h.window->sidebarModel().index(0).data(NotebookDayListModel::isTodayRole).toBool(), false);
  QTest::mouseClick(&h.window->todayButton(), Qt::LeftButton);
  EXPECT_EQ(h.rows().front(), "# 2026-03-14");
  // Section 0 is still the 14th, now without the today mark.
  EXPECT_FALSE(h.window->entryModel().isToday(0));
}

TEST(NotebookWindow, AnEmptyNotebookShowsEmptyPanesAndTakesANewNote) {
  Harness h({});
  EXPECT_THAT(h.sidebar(), IsEmpty());
  EXPECT_THAT(h.rows(), IsEmpty());
  QTest::keyClicks(&h.window->newNoteField(), QStringLiteral("first"));
  QTest::mouseClick(&h.window->addButton(), Qt::LeftButton);
  h.turn();
  // The first note brings its day along: header and divider appear with it.
  EXPECT_THAT(h.rows(), ElementsAre("# 2026-03-14", "first", "--"));
}

TEST(NotebookWindow, PressingOnATextLetsPartOfItBeSelected) {
  Harness h(threeDays());
  auto& list = h.window->entryList();
  const QPoint start = h.partCentre(h.rowOf("Caching is hard"), Part::text);
  const QRect text = h.window->entryDelegate().partRect(list.rowOption(h.rowOf("Caching is hard")),
                                                         list.model()->index(h.rowOf("Caching is hard"), 0), Part::text);
  // The press lands one pixel inside the text's left edge, so the selection begins at the first
  // letter.
  QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(text.left() + 1, start.y()));
  QTextEdit* overlay = list.selectableText();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->toPlainText(), QStringLiteral("Caching is hard"));
  // The overlay must lie exactly over the drawn text, or the words would seem to jump when
  // pressed.
  EXPECT_EQ(overlay->geometry(), text);
  QTest::mouseMove(list.viewport(), QPoint(text.left() + 30, start.y()));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(text.left() + 30, start.y()));
  EXPECT_TRUE(overlay->textCursor().hasSelection());
  // Checked as a beginning of the text and not as a fixed word, since how many letters fit into
  // the 29 pixels dragged over depends on the font.
  EXPECT_TRUE(QStringLiteral("Caching is hard").startsWith(overlay->textCursor().selectedText()));
}

// A selection outlasts a new width of the window: the text is wrapped
// anew, the same part of it stays selected.
TEST(NotebookWindow, ASelectionStaysWhenTheWindowIsResized) {
  Harness h(threeDays());
  auto& list = h.window->entryList();
  // Worked out anew at each call, because the text's place and width change with the window.
  const auto textRect = [&] {
    const int row = h.rowOf("Caching is hard");
    return h.window->entryDelegate().partRect(list.rowOption(row), list.model()->index(row, 0), Part::text);
  };
  const QPoint start(textRect().left() + 1, textRect().center().y());
  QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(list.viewport(), start + QPoint(40, 0));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
  ASSERT_NE(list.selectableText(), nullptr);
  const QString selected = list.selectableText()->textCursor().selectedText();
  // An empty selection would make the comparison at the end pass without proving anything.
  ASSERT_FALSE(selected.isEmpty());

  h.window->resize(900, 500);
  h.turn();
  // Brings the rows to the new width before their rectangles are compared with the overlay's.
  list.layoutRows();
  QTextEdit* overlay = list.selectableText();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->geometry(), textRect());
  EXPECT_EQ(overlay->textCursor().selectedText(), selected);
}

// A day key is any string of the notebook file, and a day that is not a
// date is titled by its key. The sidebar and the list's header are given,
// measure and draw a line's worth of a key of megabytes, which shows as the
// whole key would.
TEST(NotebookWindow, ADayKeyOfMegabytesIsDrawnAsFarAsALineShows) {
  // Both keys come to 1,000,000 bytes: the second has half as many letters, each two bytes long in
  // UTF-8.
  const auto repeated = [](std::string_view unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  const struct {
    const char* name;
    std::string key;
  } cases[] = {
      {"letters", repeated("k", 1'000'000)},
      {"two-byte letters", repeated("\u0436", 500'000)},
  };
  // Two lines of the key (title and key), and the few short texts beside.
  const std::size_t drawnAtMost = 2 * (linePrefixCharacters + 1) + 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The notebook is built by hand, since the harness's list of notes takes no day key and this
    // one is not a date.
    NotebookDays days;
    days[c.key].push_back(note("Kept under a day of its own", berlinTime(2026, 3, 14, 9, 0)));
    Harness h(Harness::Days{days});
    const QString title = h.window->sidebarModel().index(0).data(Qt::DisplayRole).toString();
    EXPECT_LE(static_cast<std::size_t>(title.size()), linePrefixCharacters + 1);
    // Forty bytes are forty of the one-byte letters or twenty of the two-byte ones, so the cut
    // does not split a letter.
    EXPECT_TRUE(title.startsWith(qtString(c.key.substr(0, 40))));
    for (QWidget* pane : {h.window->sidebar().viewport(), h.window->entryList().viewport()}) {
      SCOPED_TRACE(pane == h.window->sidebar().viewport() ? "the sidebar" : "the list");
      // This device records the texts painted on it, so the test can count the characters that the
      // pane really hands to the painter.
      test::DrawnTexts device(pane->size());
      QPainter painter(&device);
      pane->render(&painter);
      painter.end();
      std::size_t drawn = 0;
      for (const auto& run : device.texts()) drawn += static_cast<std::size_t>(run.text.size());
      // A pane that drew nothing would also stay under the limit, so some text must have been
      // drawn.
      EXPECT_GT(drawn, 0u);
      EXPECT_LE(drawn, drawnAtMost);
    }
  }
}

// An application's name and a page's host are any strings of the notebook
// file. The row is given a line's worth of one of megabytes, which it
// measures, cuts and draws as the whole would show; the link's tooltip
// shows a line's worth of the address, and a click still opens all of it.
TEST(NotebookWindow, ASourceOfMegabytesIsShownAsFarAsALineShows) {
  // Grown by whole words until it reaches a million bytes, so it has spaces where a line could be
  // cut. The host below is joined by hyphens instead.
  std::string name = "Research Assistant";
  while (name.size() < 1'000'000) name += " Research Assistant";
  std::string host = "mirror";
  while (host.size() < 1'000'000) host += "-mirror";
  const std::string hostAddress = "https://" + host + ".example.org/caching";
  // Each case makes one part long and leaves the other short, so the long part must be cut while
  // its neighbour is shown whole. The expected text comes from lineText(), which gives a line's
  // worth of a string.
  const struct {
    const char* name;
    NoteSource source;
    std::string from;
    std::string label;
  } cases[] = {
      {"an application's name", NoteSource{name, std::nullopt, safari.url}, "from " + lineText(name),
       "news.example.org"},
      {"a page's host", NoteSource{"Firefox", std::nullopt, hostAddress}, "from Firefox",
       lineText(host + ".example.org")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note("Quoted", berlinTime(2026, 3, 14, 9, 0), c.source)});
    auto& list = h.window->entryList();
    const int row = h.rowOf("Quoted");
    const QModelIndex index = list.model()->index(row, 0);
    const NotebookEntryRow* shown = h.window->entryDelegate().entryRow(list.rowOption(row), index);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sourceText, c.from);
    ASSERT_TRUE(shown->link.has_value());
    EXPECT_EQ(shown->link->label, c.label);

    const QPoint link = h.partCentre(row, Part::link);
    // Sends the tooltip request directly, with the point in both viewport and screen coordinates,
    // so the test need not hover and wait.
    QHelpEvent tip(QEvent::ToolTip, link, list.viewport()->mapToGlobal(link));
    QCoreApplication::sendEvent(list.viewport(), &tip);
    EXPECT_EQ(QToolTip::text(), qtString(lineText(*c.source.url)));
    // Hidden so that the next case does not read this one's tooltip.
    QToolTip::hideText();
    h.click("Quoted", Part::link);
    // Label and tooltip are cut for display, yet the workspace must receive the address to its
    // last character.
    EXPECT_THAT(h.workspace.openedURLs(), ElementsAre(*c.source.url));
  }
}

}  // namespace
}  // namespace wf
