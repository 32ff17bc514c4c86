/*
 * Lays notes out in the widget's families and checks the result as data: which texts were placed,
 * the lines they show, where their frames lie and how highlighted entries are tinted. Entries go
 * through NotebookWidgetDrawing::of when the family's own size and colours matter, and through
 * layOut when a test supplies its own content, colours or size. Placed texts are then looked up by
 * their whole source string. One test goes on to render an image and reads the background from its
 * pixels. The shared time is a fixed one in UTC, not the machine's clock.
 */
#include "widget/ui/notebook_widget_drawing.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace wf {
namespace {

const Calendar utcCalendar = Calendar::gregorian(TimeZone::utc());
const Locale usEnglish{"en_US"};
// Must stay below utcCalendar: objects at namespace scope in one file are initialised in the order
// they are defined.
const Date drawingTime = *utcCalendar.date(2026, 3, 14, 15, 30);
const QString ellipsis = QString(QChar(0x2026));

// Every note carries drawingTime, so entries differ only in what a test passes. The comment comes
// before the application name, hence the explicit nullopt in calls that give a name alone.
WidgetNotebookEntry note(std::string text, bool highlighted = false, std::optional<std::string> comment = std::nullopt,
                         std::optional<std::string> appName = std::nullopt) {
  std::optional<WidgetNoteSource> source;
  if (appName) source = WidgetNoteSource{*appName, std::nullopt, std::nullopt};
  return WidgetNotebookEntry{Uuid::random(), std::move(text), std::move(comment), drawingTime, highlighted, source};
}

// Matches the text before wrapping and eliding, so an elided text is still found by its full
// string. Gives the first match, or null when the text was not placed. The pointer leads into the
// drawing's own vector and is good only while that drawing lives.
const NotebookWidgetDrawing::PlacedText* find(const NotebookWidgetDrawing& drawing, const std::string& source) {
  for (const auto& text : drawing.texts())
    if (text.source.toStdString() == source) return &text;
  return nullptr;
}

const std::string longText =
    "A passage long enough to need many lines in any family of the widget, so that its line limit decides how "
    "much of it is shown and where the ellipsis goes at the end of the last line it may take.";

TEST(NotebookWidgetDrawing, LongTextsStopAtTheirLineLimitWithAnEllipsis) {
  // The line count is exact, not an upper bound: the source is long enough to use up its limit in
  // every case. The source is also the key for the lookup, which is how the application name is
  // checked in the cases that put the long text there.
  struct Case {
    const char* name;
    WidgetFamily family;
    std::vector<WidgetNotebookEntry> entries;
    std::string source;
    int lines;
  };
  const Case cases[] = {
      {"row text: one line", WidgetFamily::systemMedium, {note(longText)}, longText, 1},
      {"medium row application: one line", WidgetFamily::systemMedium, {note("t", false, std::nullopt, longText)}, longText,
       1},
      {"large row application: two lines", WidgetFamily::systemLarge, {note("t", false, std::nullopt, longText)}, longText,
       2},
      {"card text alone: four lines", WidgetFamily::systemSmall, {note(longText)}, longText, 4},
      {"card text over an application: two lines", WidgetFamily::systemSmall, {note(longText, false, std::nullopt, "Mail")},
       longText, 2},
      {"card comment's text: two lines", WidgetFamily::systemSmall, {note(longText, false, "comment")}, longText, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookTimelineEntry entry{drawingTime, c.entries, CaretColour::iris, std::nullopt};
    auto drawing = NotebookWidgetDrawing::of(entry, c.family, WidgetColorScheme::light, utcCalendar, usEnglish);
    const auto* text = find(drawing, c.source);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->lines.size(), c.lines);
    EXPECT_TRUE(text->lines.back().endsWith(ellipsis)) << text->lines.back().toStdString();
  }
}

// A note far longer than the widget can show is cut before it is laid out,
// and drawn exactly as the whole text would be: the same lines, the same
// ellipsis, in every place a text takes.
TEST(NotebookWidgetDrawing, ALongNoteIsCutBeforeLayoutAndDrawnAsTheWholeText) {
  // Adds 29 bytes a round, so it ends after 6,897 rounds at 200,013 bytes. The piece mixes narrow
  // and wide letters, dots and a line break, so line widths vary along the text.
  std::string words;
  while (words.size() < 200'000) words += "word ii.. lll\nwide MMMM text ";
  // Has no word boundary to wrap at, and its thin letters fit many to a line, so a cut made too
  // early would show here first.
  const std::string narrow(100'000, 'i');
  // The word after the breaks starts at offset 50,005, past the 20,000 allowed below. A cut that
  // merely kept the beginning would hold "start" and line breaks, and nothing of what follows
  // them.
  const std::string breaks = "start" + std::string(50'000, '\n') + "end " + words;
  struct Case {
    const char* name;
    WidgetFamily family;
    WidgetNotebookEntry entry;
  };
  const Case cases[] = {
      {"a row's text", WidgetFamily::systemMedium, note(words)},
      {"a row's comment and text", WidgetFamily::systemLarge, note(words, false, words)},
      {"a row's application name", WidgetFamily::systemLarge, note("t", false, std::nullopt, breaks)},
      {"a card's text alone", WidgetFamily::systemSmall, note(words)},
      {"a card's narrow letters", WidgetFamily::systemSmall, note(narrow)},
      {"a card's text after many line breaks", WidgetFamily::systemSmall, note(breaks, false, "why")},
  };
  // One colour for every role is enough, because only lines and frames are compared.
  auto colours = [](Theme::Role) { return QColor(Qt::black); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookTimelineEntry entry{drawingTime, {c.entry}, CaretColour::iris, std::nullopt};
    const WidgetSize size = widgetSize(c.family);
    const auto content = NotebookWidgetContent::make(entry, c.family, utcCalendar, usEnglish);
    // The same content with the entry's whole texts.
    auto whole = content;
    // Only the strings are replaced in the copy, so any difference between the two layouts comes
    // from the cut. The index is valid because the entry was made from exactly one note.
    whole.entries[0].primary.string = c.entry.primaryText();
    if (auto secondary = c.entry.secondaryText()) whole.entries[0].secondary->string = *secondary;
    // Adds both texts, since the long one may be either: in the application name case the primary
    // text is just "t".
    auto length = [](const NotebookWidgetContent& c) {
      return c.entries[0].primary.string.size() + (c.entries[0].secondary ? c.entries[0].secondary->string.size() : 0);
    };
    ASSERT_LT(length(content), 20'000u) << "cut before layout";
    // Without this the comparison could pass on a text that never needed cutting.
    ASSERT_GT(length(whole), 20'000u);

    // layOut takes finished content, which lets the uncut copy be drawn too; going through an
    // entry would build the content anew.
    auto cut = NotebookWidgetDrawing::layOut(content, colours, QSize(size.width, size.height));
    auto full = NotebookWidgetDrawing::layOut(whole, colours, QSize(size.width, size.height));
    // Both lists are indexed together below, so unequal counts must end the test.
    ASSERT_EQ(cut.texts().size(), full.texts().size());
    for (std::size_t i = 0; i < cut.texts().size(); ++i) {
      EXPECT_EQ(cut.texts()[i].lines, full.texts()[i].lines) << i;
      EXPECT_EQ(cut.texts()[i].frame, full.texts()[i].frame) << i;
    }
  }
}

TEST(NotebookWidgetDrawing, ShortTextsAreShownWhole) {
  NotebookTimelineEntry entry{
      drawingTime, {note("Short note", false, std::nullopt, "Mail")}, CaretColour::iris, std::nullopt};
  auto drawing = NotebookWidgetDrawing::of(entry, WidgetFamily::systemMedium, WidgetColorScheme::light, utcCalendar,
                                           usEnglish);
  ASSERT_NE(find(drawing, "Short note"), nullptr);
  // A single line equal to the source shows that the text was neither wrapped nor elided.
  EXPECT_EQ(find(drawing, "Short note")->lines, QStringList{"Short note"});
  EXPECT_EQ(find(drawing, "Mail")->lines, QStringList{"Mail"});
  // The time of drawingTime as utcCalendar gives it; a calendar in another zone would write
  // another hour.
  EXPECT_EQ(find(drawing, "15:30")->lines, QStringList{"15:30"});
}

TEST(NotebookWidgetDrawing, RowsKeepTheirOrderAndHighlightedOnesAreTinted) {
  // The plain note stands between two highlighted ones, so a tint on the wrong row or one
  // spreading to its neighbour shows up.
  NotebookTimelineEntry entry{
      drawingTime, {note("first", true), note("second"), note("third", true)}, CaretColour::coral, std::nullopt};
  auto drawing = NotebookWidgetDrawing::of(entry, WidgetFamily::systemMedium, WidgetColorScheme::dark, utcCalendar,
                                           usEnglish);
  const auto* first = find(drawing, "first");
  const auto* second = find(drawing, "second");
  const auto* third = find(drawing, "third");
  ASSERT_TRUE(first && second && third);
  // Y grows downwards, so a row's bottom must be less than the next row's top; the strict
  // comparison also rules out frames that touch.
  EXPECT_LT(first->frame.bottom(), second->frame.top());
  EXPECT_LT(second->frame.bottom(), third->frame.top());

  ASSERT_EQ(drawing.fills().size(), 2u);
  // The tint follows the entry's caret colour and the scheme: coral in the dark scheme gives
  // coral's dark fill.
  const RgbColour fill = CaretColour(CaretColour::coral).tones().darkFill;
  for (const auto& tint : drawing.fills())
    EXPECT_EQ(tint.colour, QColor(int(redByte(fill)), int(greenByte(fill)), int(blueByte(fill))));
  // Fills come in row order and the plain row has none, so the second fill belongs to the third
  // row.
  EXPECT_TRUE(drawing.fills()[0].frame.contains(first->frame));
  EXPECT_TRUE(drawing.fills()[1].frame.contains(third->frame));
  EXPECT_FALSE(drawing.fills()[0].frame.intersects(second->frame));
}

TEST(NotebookWidgetDrawing, OnlyWholeRowsAreShown) {
  std::vector<WidgetNotebookEntry> six;
  // The long application name takes a second line where it is allowed, which makes the rows tall.
  for (int i = 0; i < 6; ++i) six.push_back(note("row " + std::to_string(i), false, std::nullopt, longText));
  NotebookTimelineEntry entry{drawingTime, six, CaretColour::iris, std::nullopt};
  auto content = NotebookWidgetContent::make(entry, WidgetFamily::systemLarge, utcCalendar, usEnglish);
  // The content is made for the large family but laid out only 160 high, so that six rows cannot
  // all fit.
  auto drawing = NotebookWidgetDrawing::layOut(content, [](Theme::Role) { return QColor(Qt::white); }, QSize(360, 160));
  int rows = 0;
  for (int i = 0; i < 6; ++i) {
    const auto* row = find(drawing, "row " + std::to_string(i));
    // Stops at the first row missing, so the count covers the unbroken run from the top.
    if (!row) break;
    ++rows;
  }
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 6);
  // Texts must end at 144 or above, which keeps 16 free at the bottom.
  for (const auto& text : drawing.texts()) EXPECT_LE(text.frame.bottom(), 160 - 16);
  EXPECT_EQ(find(drawing, "row " + std::to_string(rows)), nullptr);
}

TEST(NotebookWidgetDrawing, EmptyStateSitsInTheMiddleOfTheFreeHeight) {
  NotebookTimelineEntry entry{drawingTime, {}, CaretColour::iris, std::nullopt};
  auto drawing = NotebookWidgetDrawing::of(entry, WidgetFamily::systemLarge, WidgetColorScheme::light, utcCalendar,
                                           usEnglish);
  const auto* face = find(drawing, "[^_^]");
  const auto* title = find(drawing, "No notes yet");
  const auto* hint = find(drawing, "Select text and press \xE2\x87\xAA+S");
  ASSERT_TRUE(face && title && hint);
  // The space over the title is measured from the face, the space under the hint from 360 - 16 =
  // 344. The upper one is expected to be 6 larger, within 2: with 106 above, anything from 98 to
  // 102 below passes.
  const double above = title->frame.top() - face->frame.bottom();
  const double below = (360 - 16) - hint->frame.bottom();
  EXPECT_NEAR(above - 6, below, 2.0);
  EXPECT_LT(title->frame.bottom(), hint->frame.top());
}

TEST(NotebookWidgetDrawing, PaintsTheBackgroundOfTheScheme) {
  NotebookTimelineEntry entry{drawingTime, {}, CaretColour::iris, std::nullopt};
  for (auto [scheme, rgb] : {std::pair{WidgetColorScheme::light, 0xFFFFFFu}, std::pair{WidgetColorScheme::dark, 0x221E1Bu}}) {
    auto image = NotebookWidgetDrawing::of(entry, WidgetFamily::systemSmall, scheme, utcCalendar, usEnglish).image();
    // The mask drops the alpha byte, which is 0xFF in an opaque image, so white reads as 0xFFFFFF
    // and not 0xFFFFFFFF.
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, rgb);
    EXPECT_EQ(image.pixel(179, 179) & 0xFFFFFF, rgb);
  }
}

}  // namespace
}  // namespace wf
