// Renders every family of the widget, light and dark, empty, with a real
// day's notes, with long texts and with right-to-left texts, into the
// gallery, and checks that each rendering has its family's size and lays
// all of its texts out inside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <string>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "platform/base/date_format.h"
#include "widget/load_notebook_entries.h"
#include "widget/notebook_widget.h"
#include "widget/ui/notebook_widget_drawing.h"

namespace wf {
namespace {

// Saturday 14 March 2026, 15:30 in Berlin.
const Calendar calendar = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
const Locale locale{"en_US"};
const Date drawnAt = *calendar.date(2026, 3, 14, 15, 30);

// A note as the tables below write it. Its time is a full date, and its day in the notebook is
// worked out from that.
struct Note {
  const char* text;
  std::optional<const char*> comment;
  std::optional<const char*> appName;
  Date at;
  bool highlighted = false;
};

// The result is dereferenced unchecked, so the numbers must name a real time in March 2026. They
// are read in the calendar's zone, Berlin.
Date at(int day, int hour, int minute) { return *calendar.date(2026, 3, day, hour, minute); }

// The notes written as the application writes its file, then chosen as the
// widget chooses them.
std::vector<WidgetNotebookEntry> chosen(const std::vector<Note>& notes, WidgetFamily family) {
  NotebookDays days;
  for (const Note& note : notes) {
    NotebookEntry entry{Uuid::random(), note.text, std::nullopt, note.at, note.highlighted, std::nullopt};
    if (note.comment) entry.userComment = *note.comment;
    if (note.appName) entry.source = NoteSource{*note.appName, std::nullopt, std::nullopt};
    // The day is taken in the calendar's own zone, so a note at 23:59 on the 13th in Berlin goes
    // under "2026-03-13". Notes of the same day are appended in table order.
    days[formatDate(note.at, "yyyy-MM-dd", calendar.timeZone())].push_back(entry);
  }
  auto bytes = NotebookFile::encode(days);
  return loadNotebookEntries(std::string_view(*bytes), entryCount(family));
}

// Newest first, with two highlighted notes that are not neighbours. The last note is days older
// than the rest and is there to be left out.
const std::vector<Note> aRealDay = {
    {"Good defaults are the most powerful design decision you will make.", "Use this in the onboarding draft",
     "Safari", at(14, 11, 42), true},
    {"Caps Lock is the most underused key on the keyboard.", std::nullopt, "Firefox", at(14, 10, 17)},
    {"std::expected<T, E> holds either a value or an error.", std::nullopt, "Visual Studio Code", at(14, 9, 5)},
    {"Meeting notes go into the vault's Meetings folder.", std::nullopt, "Obsidian", at(13, 17, 30), true},
    {"Ship the widget before the Friday review.", std::nullopt, "Mail", at(13, 8, 12)},
    {"Sourdough: 500 g flour, 350 g water, 100 g starter, 10 g salt.", std::nullopt, "Notes", at(11, 19, 48)},
    {"An older note that no family shows.", std::nullopt, "Notes", at(2, 12, 0)},
};

// Covers what strains the layout: a comment with a line break, words joined into one very long
// run, an empty line and a CRLF, a note without source, tabs and repeated spaces, and a comment
// made only of spaces.
const std::vector<Note> longTexts = {
    {"A remarkably long passage copied from a web page, which goes on and on about typography, the measure of a "
     "line, the rhythm of vertical space and why a widget should never let its text run out of its own bounds.",
     "A comment that is itself long enough to need more than one line\nand that even holds a line break",
     "Safari Technology Preview", at(14, 14, 59), true},
    {"Supercalifragilisticexpialidocious-antidisestablishmentarianism-pneumonoultramicroscopicsilicovolcanoconiosis",
     std::nullopt, "An Application With A Very Long Name Indeed", at(14, 7, 1)},
    {"Line one\n\nLine two after an empty line\r\nLine three", std::nullopt, "TextEdit", at(13, 23, 59)},
    {"Short", std::nullopt, std::nullopt, at(10, 6, 30)},
    {"Tab\tseparated\tvalues\tand   runs of spaces stay as they are", "  ", "Terminal", at(9, 16, 0)},
    {"The last of six", std::nullopt, "Notes", at(1, 8, 0)},
};

// Hebrew, Arabic and mixed-direction texts as UTF-8 bytes. Some letters are split between two
// adjacent literals, which is harmless because the compiler joins them. When editing, mind that a
// hex escape swallows every hex digit after it, so a plain letter from a to f or a digit must not
// follow one directly.
const std::vector<Note> rightToLeft = {
    {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D, \xD7\x96\xD7\x95 \xD7\x94\xD7\xA2\xD7\xA8"
     "\xD7\x94 \xD7\xA7\xD7\xA6\xD7\xA8\xD7\x94 \xD7\xA2\xD7\x9C \xD7\x94\xD7\x9E\xD7\x97\xD7\x91\xD7\xA8\xD7\xAA",
     std::nullopt, "Safari", at(14, 12, 20), true},
    {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85\xD8\x8C "
     "\xD9\x87\xD8\xB0\xD9\x87 \xD9\x85\xD9\x84\xD8\xA7\xD8\xAD\xD8\xB8\xD8\xA9 \xD9\x82\xD8\xB5\xD9\x8A\xD8\xB1\xD8"
     "\xA9 \xD9\x81\xD9\x8A \xD8\xA7\xD9\x84\xD8\xAF\xD9\x81\xD8\xAA\xD8\xB1",
     std::nullopt, "Firefox", at(14, 9, 45)},
    {"Wrenfold \xD7\xA9\xD7\x95\xD7\x9E\xD7\xA8 \xD7\x90\xD7\xAA \xD7\x94\xD7\x94\xD7\xA2\xD7\xA8\xD7\x95\xD7\xAA "
     "\xD7\xA9\xD7\x9C\xD7\x9A (mixed direction) 2026",
     "\xD7\x94\xD7\xA2\xD7\xA8\xD7\x94: \xD7\x9C\xD7\x91\xD7\x93\xD7\x95\xD7\xA7 \xD7\x9E\xD7\x97\xD7\xA8", "Mail",
     at(13, 18, 0)},
    {"\xD9\x86\xD8\xB5 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xD8\xB7\xD9\x88\xD9\x8A\xD9\x84 \xD9\x8A\xD9\x85\xD8\xAA\xD8"
     "\xAF \xD8\xB9\xD9\x84\xD9\x89 \xD8\xB9\xD8\xAF\xD8\xA9 \xD8\xA3\xD8\xB3\xD8\xB7\xD8\xB1 \xD9\x84\xD9\x8A\xD8\xB8"
     "\xD9\x87\xD8\xB1 \xD9\x83\xD9\x8A\xD9\x81 \xD9\x8A\xD9\x82\xD8\xB7\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xB3\xD8\xB7\xD8"
     "\xB1 \xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1 \xD9\x85\xD9\x86 \xD8\xA7\xD9\x84\xD9\x86\xD8\xB5",
     std::nullopt, "\xD7\x93\xD7\xA4\xD7\x93\xD7\xA4\xD7\x9F", at(12, 10, 0)},
};

// The name goes into both the image's file name and the test's name, so it must be unique among
// the states and use plain letters or digits.
struct State {
  const char* name;
  std::vector<Note> notes;
  CaretColour colour;
};

// Copies the tables above, which must therefore be defined earlier in this file to be filled by
// then.
const State states[] = {
    {"empty", {}, CaretColour::iris},
    {"full", aRealDay, CaretColour::iris},
    {"long", longTexts, CaretColour::tangerine},
    {"rtl", rightToLeft, CaretColour::teal},
};

// Points into the array of states, which lives as long as the program.
struct Rendering {
  WidgetFamily family;
  const State* state;
  WidgetColorScheme scheme;
};

// Combines every family with the four states and two schemes, which makes 8 renderings a family.
std::vector<Rendering> everyRendering() {
  std::vector<Rendering> all;
  // The states are walked by reference, because their addresses are stored; the address of a loop
  // copy would dangle.
  for (auto family : NotebookWidget::supportedFamilies)
    for (const State& state : states)
      for (auto scheme : {WidgetColorScheme::light, WidgetColorScheme::dark}) all.push_back({family, &state, scheme});
  return all;
}

// The full state in the dark scheme, for instance, gives a name ending in "-full-dark". No two
// renderings may share a name, or one image would overwrite the other.
std::string nameOf(const Rendering& r) {
  return "widget-" + std::string(familyName(r.family)) + "-" + r.state->name + "-" +
         (r.scheme == WidgetColorScheme::dark ? "dark" : "light");
}

// Names the case in test listings.
void PrintTo(const Rendering& r, std::ostream* out) { *out << nameOf(r); }

// Holds no state of its own; it only carries the parameter.
class NotebookWidgetGallery : public testing::TestWithParam<Rendering> {};

TEST_P(NotebookWidgetGallery, RendersAtItsSizeWithEveryTextInside) {
  const Rendering& r = GetParam();
  NotebookTimelineEntry entry{drawnAt, chosen(r.state->notes, r.family), r.state->colour, std::nullopt};
  auto drawing = NotebookWidgetDrawing::of(entry, r.family, r.scheme, calendar, locale);
  QImage image = drawing.image();

  const WidgetSize size = widgetSize(r.family);
  EXPECT_EQ(image.width(), size.width);
  EXPECT_EQ(image.height(), size.height);
  const QRectF bounds(0, 0, size.width, size.height);
  for (const auto& text : drawing.texts()) {
    SCOPED_TRACE(text.source.toStdString());
    EXPECT_TRUE(bounds.contains(text.frame)) << "frame " << text.frame.x() << "," << text.frame.y() << " "
                                             << text.frame.width() << "x" << text.frame.height();
    EXPECT_FALSE(text.lines.isEmpty());
    // Wrapping and eliding must leave something visible of any text that was placed. The comment
    // of two spaces would fail here if it were drawn as a text of its own.
    if (!text.source.isEmpty()) {
      EXPECT_FALSE(text.lines.join("").trimmed().isEmpty());
    }
  }
  for (const auto& fill : drawing.fills()) EXPECT_TRUE(bounds.contains(fill.frame));
  const auto& texts = drawing.texts();
  // Starting at i + 1 compares each pair once and no text with itself. Frames that merely share an
  // edge do not count as intersecting.
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].frame.intersects(texts[j].frame))
          << texts[i].source.toStdString() << " overlaps " << texts[j].source.toStdString();

  // The header and the body the state calls for are there.
  auto shows = [&](const std::string& source) {
    for (const auto& text : drawing.texts())
      if (text.source.toStdString() == source) return true;
    return false;
  };
  EXPECT_TRUE(shows("[^_^]"));
  // Comparing the two truth values checks both directions: the title must be there in the other
  // families and must be absent from the small one.
  EXPECT_EQ(shows("Notebook"), r.family != WidgetFamily::systemSmall);
  EXPECT_EQ(shows("No notes yet"), entry.entries.empty());
  if (!entry.entries.empty()) {
    // Asked of the small family too, which has to show at least the first of its notes.
    EXPECT_TRUE(shows(entry.entries.front().primaryText()));
  }
  // The medium and large families fit every row they were given.
  if (r.family != WidgetFamily::systemSmall) {
    for (const auto& note : entry.entries) EXPECT_TRUE(shows(note.primaryText())) << note.primaryText();
  }

  // The directory is a macro that must expand to a string literal, as QStringLiteral works only on
  // literals.
  const QString folder = QStringLiteral(WF_GALLERY_DIR);
  // Also succeeds when the folder is already there, so repeated runs and the other cases can share
  // it.
  ASSERT_TRUE(QDir().mkpath(folder));
  // QImage picks the PNG format from the file's suffix.
  EXPECT_TRUE(image.save(folder + "/" + QString::fromStdString(nameOf(r)) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyAndState, NotebookWidgetGallery, testing::ValuesIn(everyRendering()),
                         [](const testing::TestParamInfo<Rendering>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "-full-dark" becomes "_full_dark"; the image file keeps its hyphens.
                           std::string name = nameOf(info.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace wf
