// An entry row is laid out once for its text and width: sizes, paints,
// pointer moves and hit tests all reuse that layout until the entry or the
// width changes, and only the rows of recent frames stay laid out.
#include "app/notebook/ui/notebook_entry_delegate.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <functional>

#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/qt_text.h"
#include "tests/support/drawn_texts.h"

namespace wf {
namespace {

using test::berlinTime;
using test::note;
using Part = NotebookEntryDelegate::Part;
using Harness = test::NotebookWindowHarness;

const NoteSource articlePage{"Safari", "com.apple.Safari", "https://news.example.org/caching"};

// A saved article of about 60,000 characters: many times the window's
// height.
std::string article() {
  std::string text;
  for (int paragraph = 0; paragraph < 100; ++paragraph) {
    if (paragraph > 0) text += "\n";
    for (int sentence = 0; sentence < 8; ++sentence)
      text += "Paragraph " + std::to_string(paragraph) + " goes on about caches and their invalidation. ";
  }
  return text;
}

NotebookEntry longNote() { return note(article(), berlinTime(2026, 3, 14, 9, 0), articlePage, "read later"); }

// Everything that asks for a row's layout, over the long note's card: the
// list painted, its size, each part's place, the part under points of the
// card (by the delegate and by pointer moves) and a tooltip.
void useRow(Harness& h, int row) {
  auto& list = h.window->entryList();
  auto& delegate = h.window->entryDelegate();
  const QModelIndex index = list.model()->index(row, 0);
  list.viewport()->grab();
  delegate.sizeHint(list.rowOption(row), index);
  for (Part part : {Part::highlightButton, Part::copyButton, Part::deleteButton, Part::link, Part::text}) {
    const QRect rect = delegate.partRect(list.rowOption(row), index, part);
    delegate.partAt(list.rowOption(row), index, rect.center());
    QTest::mouseMove(list.viewport(), rect.center());
  }
  const QPoint copy = delegate.partRect(list.rowOption(row), index, Part::copyButton).center();
  QHelpEvent tip(QEvent::ToolTip, copy, list.viewport()->mapToGlobal(copy));
  QCoreApplication::sendEvent(list.viewport(), &tip);
  list.viewport()->grab();
}

TEST(NotebookEntryDelegate, ALongNoteIsLaidOutOnceForOpeningPaintingPointingAndHitTests) {
  Harness h({longNote()});
  h.window->grab();
  EXPECT_EQ(h.window->entryDelegate().layoutsMade(), 1u);
  for (int round = 0; round < 3; ++round) useRow(h, h.rowOf(article()));
  EXPECT_EQ(h.window->entryDelegate().layoutsMade(), 1u);
}

TEST(NotebookEntryDelegate, ItsRowIsLaidOutAgainOnlyWhenTheWidthOrTheEntryChanges) {
  struct Case {
    const char* name;
    std::function<void(Harness&, const NotebookEntry&)> change;
    std::size_t layouts;
  };
  // The entry kept, with its own id, and `edit` made to it.
  const auto edited = [](std::function<void(NotebookEntry&)> edit) {
    return [edit](Harness& h, const NotebookEntry& shown) {
      NotebookEntry entry = shown;
      edit(entry);
      ASSERT_TRUE(h.store->appendEntry(entry).has_value());
      // The first with the id: the one shown until now.
      ASSERT_TRUE(h.store->deleteEntry(shown.id).has_value());
    };
  };
  const Case cases[] = {
      {"a wider window", [](Harness& h, const NotebookEntry&) { h.window->resize(900, 500); }, 1},
      {"its text changed", edited([](NotebookEntry& e) { e.text += " And one more."; }), 1},
      {"its text changed, keeping its length", edited([](NotebookEntry& e) { e.text[0] = 'p'; }), 1},
      {"its comment changed", edited([](NotebookEntry& e) { e.userComment = "read now"; }), 1},
      {"highlighted", [](Harness& h, const NotebookEntry& e) { ASSERT_TRUE(h.store->toggleHighlight(e.id)); }, 1},
      {"replaced by a new note of the same text",
       [](Harness& h, const NotebookEntry& e) {
         ASSERT_TRUE(h.store->deleteEntry(e.id).has_value());
         ASSERT_TRUE(h.store->addEntry(e.text, e.userComment, false, e.source).has_value());
       },
       1},
      {"a note added on an earlier day, out of sight",
       [](Harness& h, const NotebookEntry&) {
         ASSERT_TRUE(h.store->appendEntry(note("Earlier", berlinTime(2026, 3, 2, 9, 0))).has_value());
       },
       0},
      {"another note highlighted",
       [](Harness& h, const NotebookEntry&) {
         ASSERT_TRUE(h.store->toggleHighlight(h.store->entriesForDay("2026-03-10")[0].id).has_value());
       },
       0},
      {"a search that still finds it", [](Harness& h, const NotebookEntry&) { test::type(h.window->searchField(), "cach"); },
       0},
      {"the window moved", [](Harness& h, const NotebookEntry&) { h.window->move(40, 60); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({longNote(), note("Older note", berlinTime(2026, 3, 10, 9, 0))});
    const NotebookEntry shown = h.store->entriesForDay("2026-03-14")[0];
    useRow(h, h.rowOf(shown.text));
    const std::size_t before = h.window->entryDelegate().layoutsMade();
    c.change(h, shown);
    h.turn();
    const NotebookEntry now = h.store->entriesForDay("2026-03-14")[0];
    for (int round = 0; round < 3; ++round) useRow(h, h.rowOf(now.text));
    EXPECT_EQ(h.window->entryDelegate().layoutsMade(), before + c.layouts);
  }
}

TEST(NotebookEntryDelegate, ALongNotesRowDrawsOnlyTheLinesInTheClip) {
  Harness h({longNote()});
  auto& list = h.window->entryList();
  const int row = h.rowOf(article());
  // The article's paragraphs are hundreds of lines; the list shows a few
  // dozen.
  test::DrawnTexts device(list.viewport()->size());
  QPainter painter(&device);
  painter.setClipRect(list.viewport()->rect());
  h.window->entryDelegate().paint(&painter, list.rowOption(row), list.model()->index(row, 0));
  painter.end();
  const int linesShown = list.viewport()->height() / QFontMetrics(h.window->entryDelegate().textFont(list.font())).lineSpacing();
  const auto runs = static_cast<int>(device.texts().size());
  EXPECT_GT(runs, 0);
  EXPECT_LE(runs, linesShown + 8);
}

// Pressing on a long note's text lays the row's own field over it: the
// document the row was laid out in, not laid out again in the press or in
// the turn after it. Part of the note can be selected there, and all of it
// copied with the keys.
TEST(NotebookEntryDelegate, PressingOnALongNotesTextShowsItsLayoutWithoutLayingItOutAgain) {
  Harness h({longNote()});
  auto& list = h.window->entryList();
  auto& delegate = h.window->entryDelegate();
  const int row = h.rowOf(article());
  const QModelIndex index = list.model()->index(row, 0);
  list.viewport()->grab();
  const std::size_t made = delegate.layoutsMade();
  // Unseen until then.
  EXPECT_FALSE(delegate.selectableText(list.rowOption(row), index)->isVisible());
  const QTextDocument* laidOut = delegate.selectableText(list.rowOption(row), index)->document();
  int relayouts = 0;
  QObject::connect(laidOut->documentLayout(), &QAbstractTextDocumentLayout::update, [&] { ++relayouts; });

  const QRect text = delegate.partRect(list.rowOption(row), index, Part::text);
  const QPoint start(text.left() + 1, std::max(text.top(), 0) + 5);
  QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(list.viewport(), start + QPoint(60, 0));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(60, 0));
  h.turn();
  list.viewport()->grab();

  QTextEdit* overlay = list.selectableText();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->document(), laidOut);
  EXPECT_EQ(relayouts, 0);
  EXPECT_EQ(delegate.layoutsMade(), made);
  ASSERT_TRUE(overlay->textCursor().hasSelection());
  EXPECT_TRUE(qtString(article()).startsWith(overlay->textCursor().selectedText()));
  QTest::keyClick(overlay, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(overlay, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), qtString(article()));
}

// The pointer over a note's link and the link's tooltip read the row as it
// was laid out: a long comment is not copied, nor the address read again,
// at every move.
TEST(NotebookEntryDelegate, ThePointerOverALinkReadsTheRowAsLaidOut) {
  std::string comment;
  while (comment.size() < 200'000) comment += "a long comment on the quote ";
  Harness h({note("Quoted", berlinTime(2026, 3, 14, 9, 0), articlePage, comment)});
  auto& list = h.window->entryList();
  auto& delegate = h.window->entryDelegate();
  const int row = h.rowOf("Quoted");
  const QPoint link = h.partCentre(row, Part::link);
  list.viewport()->grab();
  const std::size_t made = delegate.rowsMade();
  for (int move = 0; move < 10; ++move) QTest::mouseMove(list.viewport(), link + QPoint(move % 2, 0));
  EXPECT_EQ(list.viewport()->cursor().shape(), Qt::PointingHandCursor);
  QHelpEvent tip(QEvent::ToolTip, link, list.viewport()->mapToGlobal(link));
  QCoreApplication::sendEvent(list.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("https://news.example.org/caching"));
  QToolTip::hideText();
  EXPECT_EQ(delegate.rowsMade(), made);
}

// Where each line of `document` starts, laid out whole.
std::vector<int> lineStarts(const QTextDocument& document) {
  document.size();
  std::vector<int> starts;
  for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
    for (int line = 0; line < block.layout()->lineCount(); ++line)
      starts.push_back(block.position() + block.layout()->lineAt(line).textStart());
  return starts;
}

// Letters and digits with no place to break a line among them.
std::string oneWord(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Zq7xK2mPb9Wc4LtYv8Nd3Rf";
  text.resize(length);
  return text;
}

// A row wraps an ordinary note as Qt usually wraps, at word boundaries and
// anywhere in a word no line holds; a note with a run no line on any
// screen holds is wrapped anywhere from the first, in the same lines when
// the note is that one word. The row's selectable field shows the text as
// the row wrapped it.
TEST(NotebookEntryDelegate, ANoteIsWrappedAnywhereOnlyWhenNoLineHoldsARunOfIt) {
  const std::string prose = "Caches keep what was dear to make, until what they hold goes stale. ";
  std::string address = "https://example.org/articles/caching?session=";
  while (address.size() < 600) address += "a1b2c3d4";
  struct Case {
    const char* name;
    std::string text;
    QTextOption::WrapMode mode;
    // Its lines start where the usual wrapping starts them.
    bool linesAsUsual;
  };
  const Case cases[] = {
      {"prose", prose + prose + prose + prose, QTextOption::WrapAtWordBoundaryOrAnywhere, true},
      {"a long address in prose", prose + address + " " + prose, QTextOption::WrapAtWordBoundaryOrAnywhere, true},
      {"one word of 5,000 characters", oneWord(5000), QTextOption::WrapAnywhere, true},
      // Laid out by its field from the first.
      {"one word of 10,000 characters", oneWord(10'000), QTextOption::WrapAnywhere, true},
      {"a long word after prose", prose + oneWord(5000), QTextOption::WrapAnywhere, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({note(c.text, berlinTime(2026, 3, 14, 9, 0), articlePage)});
    auto& list = h.window->entryList();
    auto& delegate = h.window->entryDelegate();
    const int row = h.rowOf(c.text);
    const auto field = delegate.selectableText(list.rowOption(row), list.model()->index(row, 0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->wordWrapMode(), c.mode);
    const QTextDocument& shown = *field->document();
    EXPECT_EQ(shown.defaultTextOption().wrapMode(), c.mode);

    const QFont font = delegate.textFont(list.font());
    const int width = delegate.partRect(list.rowOption(row), list.model()->index(row, 0), Part::text).width();
    EXPECT_EQ(lineStarts(*NotebookEntryDelegate::textDocument(qtString(c.text), font, width)), lineStarts(shown));
    QTextDocument usual;
    usual.setDocumentMargin(0);
    usual.setDefaultFont(font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    usual.setDefaultTextOption(wrapping);
    usual.setPlainText(qtString(c.text));
    usual.setTextWidth(width);
    EXPECT_EQ(lineStarts(shown) == lineStarts(usual), c.linesAsUsual);
  }
}

// Megabytes of line breaks (a spreadsheet's empty rows, selected whole) in
// the text and in the comment: each is laid out up to its
// shownTextLines-th line, then "…". Past some two million lines the
// toolkit's layout would never end.
TEST(NotebookEntryDelegate, ATextAndACommentOfLineBreaksAreShownUpToTheBoundOfLines) {
  const std::string text(shownTextLines * 3 / 2, '\n');
  const std::string comment(shownTextLines * 3, '\n');
  Harness h({note(text, berlinTime(2026, 3, 14, 9, 0), articlePage, comment)});
  auto& list = h.window->entryList();
  auto& delegate = h.window->entryDelegate();
  const int row = h.rowOf(text);
  const QModelIndex index = list.model()->index(row, 0);
  const auto field = delegate.selectableText(list.rowOption(row), index);
  ASSERT_NE(field, nullptr);
  const QTextDocument& shown = *field->document();
  EXPECT_EQ(static_cast<std::size_t>(shown.blockCount()), shownTextLines);
  EXPECT_TRUE(shown.lastBlock().text() == QString::fromUtf8("\u2026"));
  // The comment above the text takes as many lines as the text.
  const QRect textRect = delegate.partRect(list.rowOption(row), index, Part::text);
  const QRect rowRect = list.visualRect(index);
  EXPECT_LT(textRect.top() - rowRect.top(), textRect.height() * 11 / 10);
  EXPECT_GT(textRect.top() - rowRect.top(), textRect.height() * 9 / 10);
}

// Two hundred notes of about three hundred characters.
std::vector<NotebookEntry> manyNotes() {
  std::vector<NotebookEntry> entries;
  for (int i = 0; i < 200; ++i) {
    std::string text = "Note " + std::to_string(i) + ":";
    while (text.size() < 300) text += " another word of the note";
    entries.push_back(note(text, berlinTime(2026, 3, 1, 8, 0).adding(i * 3600.0)));
  }
  return entries;
}

TEST(NotebookEntryDelegate, OnlyTheRowsOfRecentFramesStayLaidOutWithinTheLimits) {
  struct Case {
    const char* name;
    NotebookEntryDelegate::Limits limits;
    // At most, after any frame.
    std::size_t held;
  };
  const Case cases[] = {
      {"rows", {.rows = 20, .characters = 1'000'000}, 20},
      // Ten notes' worth: more than a screen of them.
      {"characters", {.rows = 100, .characters = 3'000}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(manyNotes());
    NotebookEntryDelegate delegate([] { return Theme{CaretColour(CaretColour::iris).tones()}; },
                                   DateFormat::fromPattern(NotebookEntryRow::timePattern, test::berlin(), Locale("en_US")),
                                   c.limits);
    NotebookEntryListView list(h.window->entryModel(), delegate, h.scheduler());
    list.resize(500, 400);
    list.show();
    list.viewport()->grab();
    std::size_t most = 0;
    while (list.verticalScrollBar()->value() < list.verticalScrollBar()->maximum()) {
      list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      list.viewport()->grab();
      most = std::max(most, delegate.layoutsHeld());
    }
    EXPECT_LE(most, c.held);
    EXPECT_GE(most, 4u);
    // The first rows were let go: back at the top they are laid out again.
    const std::size_t made = delegate.layoutsMade();
    list.verticalScrollBar()->setValue(0);
    list.viewport()->grab();
    EXPECT_GT(delegate.layoutsMade(), made);
  }
}

}  // namespace
}  // namespace wf
