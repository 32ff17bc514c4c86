// The entry list stays put while rows are measured and while the notebook
// changes: only rows on screen are laid out, and whatever is at the top of
// the list stays there.
#include "app/notebook/ui/notebook_entry_list_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextEdit>
#include <QToolTip>
#include <functional>

#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/qt_text.h"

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

// Delete cannot be undone: the second click of a double click on a trash
// button must not delete the note that slid up under the pointer, whether
// the pointer stayed still (the new row shows no buttons) or moved a pixel
// (it does). Qt reports that second click as a press and a double click, or
// as the double click alone.
TEST(NotebookEntryListView, ADoubleClickOnTheTrashDeletesExactlyOneNote) {
  using Part = NotebookEntryDelegate::Part;
  enum class Second { pressAndDoubleClick, doubleClickAlone };
  const struct {
    const char* name;
    bool nudged;
    Second second;
  } cases[] = {
      {"the pointer stays still", false, Second::pressAndDoubleClick},
      {"the pointer moves a pixel between the clicks", true, Second::pressAndDoubleClick},
      {"the second click comes as a double click alone", true, Second::doubleClickAlone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note("First", berlinTime(2026, 3, 14, 9, 0)), note("Second", berlinTime(2026, 3, 14, 9, 1)),
               note("Third", berlinTime(2026, 3, 14, 9, 2))});
    QWidget* viewport = h.window->entryList().viewport();
    const QPoint trash = h.partCentre(h.rowOf("Second"), Part::deleteButton);
    // From elsewhere onto the trash (the pointer may have been left there).
    QTest::mouseMove(viewport, QPoint(1, 1));
    QTest::mouseMove(viewport, trash);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, trash);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, trash);
    // The application's loop turns between the two clicks: the list shows
    // the notebook without "Second", "First" slides up under the pointer.
    h.turn();
    const QPoint at = c.nudged ? trash + QPoint(1, 0) : trash;
    if (c.nudged) QTest::mouseMove(viewport, at);
    if (c.second == Second::pressAndDoubleClick) QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    h.turn();
    EXPECT_EQ(h.rows(), (std::vector<std::string>{"# 2026-03-14", "Third", "First", "--"}));
  }
}

// A click on a row whose buttons are hidden (the pointer came from outside
// the list without moving over it) is not a click on a button, and hidden
// buttons give no tooltip; shown ones do.
TEST(NotebookEntryListView, HiddenButtonsTakeNoClickAndGiveNoTooltip) {
  using Part = NotebookEntryDelegate::Part;
  Harness h({note("Kept", berlinTime(2026, 3, 14, 9, 0))});
  QWidget* viewport = h.window->entryList().viewport();
  const QPoint trash = h.partCentre(h.rowOf("Kept"), Part::deleteButton);
  QTest::mouseMove(viewport, QPoint(1, 1));
  ASSERT_EQ(h.window->entryList().hoveredRow(), std::nullopt);
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, trash);
  h.turn();
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"# 2026-03-14", "Kept", "--"}));
  auto tooltip = [&] {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, trash, viewport->mapToGlobal(trash));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tooltip(), QString());
  QTest::mouseMove(viewport, trash);
  EXPECT_EQ(tooltip(), QStringLiteral("Delete"));
  QToolTip::hideText();
}

// Part of a note's text selected by the pointer in the field laid over it:
// a press on its text and a drag along its first line.
QString selectPartOf(NotebookEntryListView& list, NotebookEntryDelegate& delegate, int row) {
  using Part = NotebookEntryDelegate::Part;
  const QRect text = delegate.partRect(list.rowOption(row), list.model()->index(row, 0), Part::text);
  const QPoint start(text.left() + 1, std::max(text.top(), 0) + 5);
  QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(list.viewport(), start + QPoint(40, 0));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
  EXPECT_NE(list.selectableText(), nullptr);
  return list.selectableText() ? list.selectableText()->textCursor().selectedText() : QString();
}

// The field over `row` as the list shows it now: over the row's text, the
// row as tall as it is laid out, with `selected` still selected, and no
// other field of a row shown.
void expectFieldOver(NotebookEntryListView& list, NotebookEntryDelegate& delegate, int row, const QString& selected) {
  using Part = NotebookEntryDelegate::Part;
  QTextEdit* field = list.selectableText();
  ASSERT_NE(field, nullptr);
  const QModelIndex index = list.model()->index(row, 0);
  const QRect text = delegate.partRect(list.rowOption(row), index, Part::text);
  EXPECT_EQ(field->isVisible(), text.intersects(list.viewport()->rect()));
  EXPECT_EQ(field->geometry(), text);
  EXPECT_EQ(list.visualRect(index).height(), delegate.sizeHint(list.rowOption(row), index).height());
  EXPECT_TRUE(list.visualRect(index).contains(text));
  EXPECT_EQ(field->textCursor().selectedText(), selected);
  for (const QTextEdit* other : list.viewport()->findChildren<QTextEdit*>()) {
    if (other != field) {
      EXPECT_FALSE(other->isVisible());
    }
  }
}

const std::string cachingNote =
    "Caching is hard to get right: what was dear to make is kept until it goes stale, and knowing when it goes "
    "stale is the hard part. Every layer keeps its own copy, and each copy goes stale at its own pace, so a "
    "reader may meet two answers to one question within the same second and trust neither of them. The "
    "cure is to keep fewer copies, each with one owner who says when it is no longer true.";

// The row under a shown field is laid out anew when the list's font
// changes, or when its entry changes in place (a highlight) before the list
// is refreshed: the field moves to the new layout with its selection, over
// the row's text as it is now laid out.
TEST(NotebookEntryListView, TheFieldOverATextOutlivesANewLayoutOfItsRow) {
  const struct {
    const char* name;
    std::function<void(Harness&)> change;
  } cases[] = {
      {"the list's font changed",
       [](Harness& h) {
         QFont font = h.window->entryList().font();
         font.setFamily(QStringLiteral("DejaVu Sans Mono"));
         h.window->entryList().setFont(font);
       }},
      {"its entry highlighted, the list not yet refreshed",
       [](Harness& h) {
         const NotebookEntry* entry = h.window->entryModel().entry(h.rowOf(cachingNote));
         ASSERT_TRUE(h.store->toggleHighlight(entry->id).has_value());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note(cachingNote, berlinTime(2026, 3, 14, 9, 0)),
               note("Another note", berlinTime(2026, 3, 14, 8, 0))});
    auto& list = h.window->entryList();
    auto& delegate = h.window->entryDelegate();
    const int row = h.rowOf(cachingNote);
    const QString selected = selectPartOf(list, delegate, row);
    ASSERT_FALSE(selected.isEmpty());
    c.change(h);
    list.viewport()->grab();
    expectFieldOver(list, delegate, row, selected);
  }
}

// A delegate that keeps a single layout lets the row under the field go as
// soon as it lays out another: with the row in sight, while the rows on
// screen are measured at a new width; with the row scrolled away and only a
// day's header in sight, when the list asks for the row's field at that
// width. The field stays whole until its row is laid out again and has a
// new one, which takes the selection.
TEST(NotebookEntryListView, TheFieldOverATextOutlivesItsRowsLayoutLetGo) {
  const struct {
    const char* name;
    bool scrolledAway;
  } cases[] = {
      {"the row in sight", false},
      {"the row scrolled away, a day's header in sight", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(month());
    NotebookEntryDelegate delegate(
        [] { return Theme{CaretColour(CaretColour::iris).tones()}; },
        DateFormat::fromPattern(NotebookEntryRow::timePattern, test::berlin(), Locale("en_US")),
        {.rows = 1, .characters = 1'000'000});
    NotebookEntryListView list(h.window->entryModel(), delegate, h.scheduler());
    list.resize(500, 400);
    list.show();
    list.viewport()->grab();
    const int row = 1;
    const QString selected = selectPartOf(list, delegate, row);
    ASSERT_FALSE(selected.isEmpty());
    QScrollBar* bar = list.verticalScrollBar();
    if (c.scrolledAway) {
      // Shorter than the header.
      list.resize(500, 30);
      bar->setValue(bar->value() + list.visualRect(list.model()->index(h.rowOf("# 2026-03-29"), 0)).top());
      ASSERT_EQ(list.firstVisibleRow(), h.rowOf("# 2026-03-29"));
    }
    list.resize(560, list.height());
    list.viewport()->grab();
    list.resize(560, 400);
    bar->setValue(0);
    list.viewport()->grab();
    expectFieldOver(list, delegate, row, selected);
  }
}

// A note of 200 KB between short ones, part of it selected in its field:
// through changes of the width and scrolls to the note's middle, to the rows
// under it and back, the field lies over the note's text as it is laid out
// at each width (or is hidden while out of sight), never over other rows.
TEST(NotebookEntryListView, TheFieldOverALongNoteFollowsItThroughResizesAndScrolls) {
  std::string longNote;
  for (int sentence = 0; longNote.size() < 200'000; ++sentence) {
    longNote += "Sentence " + std::to_string(sentence) + " of a long saved page goes on. ";
    if (sentence % 8 == 7) longNote += "\n";
  }
  Harness h({note("Short above", berlinTime(2026, 3, 14, 10, 0)), note(longNote, berlinTime(2026, 3, 14, 9, 0)),
             note("Short below", berlinTime(2026, 3, 14, 8, 0)), note("Another day", berlinTime(2026, 3, 13, 8, 0))});
  auto& list = h.window->entryList();
  auto& delegate = h.window->entryDelegate();
  const int row = h.rowOf(longNote);
  const QString selected = selectPartOf(list, delegate, row);
  ASSERT_FALSE(selected.isEmpty());
  QScrollBar* bar = list.verticalScrollBar();
  const struct {
    const char* name;
    std::function<void()> step;
  } steps[] = {
      {"wider", [&] { h.window->resize(900, 500); }},
      {"into the note's middle", [&] { bar->setValue(bar->maximum() / 2); }},
      {"narrower there", [&] { h.window->resize(760, 560); }},
      {"to the rows under the note", [&] { bar->setValue(bar->maximum()); }},
      {"wider there", [&] { h.window->resize(1000, 560); }},
      {"to the rows under the note again", [&] { bar->setValue(bar->maximum()); }},
      {"past the note", [&] { bar->setValue(bar->maximum()); h.window->resize(1000, 300); }},
      {"back to the top", [&] { bar->setValue(0); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.step();
    h.turn();
    list.viewport()->grab();
    expectFieldOver(list, delegate, row, selected);
  }
}

// However long the application's name, the note's address link keeps room
// on the source line: the name gives way (cut at its end) before the link,
// and a link that fits is shown whole.
TEST(NotebookEntryListView, TheApplicationsNameLeavesRoomForTheLink) {
  using Part = NotebookEntryDelegate::Part;
  const std::string longName = "Research Assistant Desktop Edition with a Very Long Name Indeed, Version 2026";
  const struct {
    const char* name;
    std::string application;
    QString host;
  } cases[] = {
      {"a short name", "Safari", QStringLiteral("en.wikipedia.org")},
      {"another short name", "Firefox", QStringLiteral("developer.mozilla.org")},
      {"a long name", longName, QStringLiteral("papers.example.org")},
      {"a long name and a short host", longName, QStringLiteral("arxiv.org")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note("Quoted", berlinTime(2026, 3, 14, 9, 0),
                    NoteSource{c.application, std::nullopt, "https://" + c.host.toStdString() + "/caching"})});
    auto& list = h.window->entryList();
    const int row = h.rowOf("Quoted");
    const QRect link =
        h.window->entryDelegate().partRect(list.rowOption(row), list.model()->index(row, 0), Part::link);
    ASSERT_TRUE(link.isValid());
    // The host fits in half the line: it is shown whole.
    const QFont caption = pixelFont(list.font(), 10);
    EXPECT_GE(link.width(), QFontMetrics(caption).horizontalAdvance(c.host));
    EXPECT_LE(link.right(), list.visualRect(list.model()->index(row, 0)).right());
  }
}

// A letter typed while the list has the focus makes the row that starts
// with it the current one, as in any Qt list (nothing shows it; the copy key
// then copies that row's text). The rows before are read only as far as the
// letter reaches, however long their notes.
TEST(NotebookEntryListView, TypingALetterReadsEachRowOnlyAsFarAsTheLetter) {
  const std::string longNote = "Lorem ipsum " + std::string(20'000, 'x');
  const struct {
    const char* name;
    QString typed;
    std::string found;
  } cases[] = {
      {"the note that starts with it", QStringLiteral("z"), "Zebra crossings, a note"},
      {"in any case", QStringLiteral("Z"), "Zebra crossings, a note"},
      {"a day's title", QStringLiteral("m"), "# 2026-03-14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note("Zebra crossings, a note", berlinTime(2026, 3, 14, 8, 0)),
               note(longNote, berlinTime(2026, 3, 14, 9, 0)), note(longNote, berlinTime(2026, 3, 14, 9, 1)),
               note(longNote, berlinTime(2026, 3, 14, 9, 2))});
    auto& list = h.window->entryList();
    const std::size_t before = h.window->entryModel().charactersHandedOver();
    QTest::keyClicks(&list, c.typed);
    ASSERT_TRUE(list.currentIndex().isValid());
    EXPECT_EQ(h.rows()[static_cast<std::size_t>(list.currentIndex().row())], c.found);
    // Each of the six rows as far as one letter goes (a letter may take a
    // few units), or the short note whole.
    EXPECT_LE(h.window->entryModel().charactersHandedOver() - before, 100u);
  }
}

// Reading each row's start answers every search for a start as Qt's own
// search of whole texts does: any case, accents, letters beyond the basic
// plane, from any row, wrapping or not.
TEST(NotebookEntryListView, ASearchForAStartFindsWhatQtsOwnFinds) {
  Harness h({note("\u00C9mile's caf\u00E9", berlinTime(2026, 3, 14, 9, 0)),
             note("\U0001F600 grinning", berlinTime(2026, 3, 14, 8, 0)),
             note("Stra\u00DFe", berlinTime(2026, 3, 14, 7, 0)), note("e\u0301mile", berlinTime(2026, 3, 13, 7, 0))});
  const NotebookListModel& model = h.window->entryModel();
  using Flags = Qt::MatchFlags;
  const Flags searches[] = {Flags(Qt::MatchStartsWith | Qt::MatchWrap), Flags(Qt::MatchStartsWith),
                            Flags(Qt::MatchStartsWith | Qt::MatchWrap | Qt::MatchCaseSensitive)};
  const QString values[] = {QStringLiteral("\u00E9"), QStringLiteral("\u00C9MILE"), QStringLiteral("\U0001F600"),
                            QStringLiteral("\U0001F600 G"), QStringLiteral("STRASSE"), QStringLiteral("stra\u00DF"),
                            QStringLiteral("e"), QStringLiteral("mar"), QString()};
  for (const Flags flags : searches)
    for (const QString& value : values)
      for (int start = 0; start < model.rowCount(); ++start)
        for (int hits : {1, -1}) {
          SCOPED_TRACE(value.toStdString() + " from row " + std::to_string(start));
          const QModelIndex from = model.index(start);
          EXPECT_EQ(model.match(from, Qt::DisplayRole, value, hits, flags),
                    model.QAbstractListModel::match(from, Qt::DisplayRole, value, hits, flags));
        }
}

}  // namespace
}  // namespace wf
