/*
 * Checks what the widget shows without drawing it, mostly through tables of cases that run against
 * one fixed moment and calendar. The fixture builds entries and timelines from that moment, make()
 * turns them into content, and the strings, limits and roles are compared one by one. The date and
 * time label functions are also called directly, where a zone, locale or moment has to vary. The
 * last group needs no fixture, since colours depend only on the tones, the role and the scheme.
 * SCOPED_TRACE puts the name of the case into any failure inside a loop.
 */
#include "widget/notebook_widget_content.h"

#include <gtest/gtest.h>

#include "widget/notebook_widget.h"

namespace wf {
namespace {

using Body = NotebookWidgetContent::Body;
using Role = Theme::Role;

// The members are initialised in the order they are declared, and now is computed from calendar,
// so calendar has to stay above it.
class NotebookWidgetContentTest : public testing::Test {
 protected:
  // Saturday 14 March 2026, 15:30 in Berlin.
  const Calendar calendar = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
  const Locale english{"en_US"};
  const Date now = *calendar.date(2026, 3, 14, 15, 30);

  // Each call draws a new random id, so two entries made from the same arguments still differ. A
  // source is attached only when an app name is given, which is how a case gets an entry with no
  // source at all.
  WidgetNotebookEntry entry(std::string text, Date timestamp, bool highlighted = false,
                            std::optional<std::string> comment = std::nullopt,
                            std::optional<std::string> appName = std::nullopt) const {
    std::optional<WidgetNoteSource> source;
    if (appName) source = WidgetNoteSource{*appName, std::nullopt, std::nullopt};
    return WidgetNotebookEntry{Uuid::random(), std::move(text), std::move(comment), timestamp, highlighted, source};
  }

  // The timeline is dated now, which makes 14 March at 15:30 the day that both the header and the
  // labels are measured against.
  NotebookTimelineEntry timeline(std::vector<WidgetNotebookEntry> entries) const {
    return NotebookTimelineEntry{now, std::move(entries), CaretColour::iris, std::nullopt};
  }

  // The three entries cover the ways a second line comes about. The first has a comment, which
  // becomes the primary text and moves the quoted text to the second line, ahead of its app name.
  // The second has no comment, so its app name fills the second line. The third has neither and
  // gets no second line. Their times also give three kinds of label: today, yesterday and an
  // earlier date.
  NotebookTimelineEntry threeEntries() const {
    return timeline({entry("quoted", *calendar.date(2026, 3, 14, 9, 5), true, "my note", "Safari"),
                     entry("second", *calendar.date(2026, 3, 13, 22, 45), false, std::nullopt, "Mail"),
                     entry("third", *calendar.date(2026, 3, 1, 8, 0))});
  }
};

// The small family differs twice: it has no title, and its date leaves out the weekday.
TEST_F(NotebookWidgetContentTest, HeaderPerFamily) {
  struct Case {
    WidgetFamily family;
    std::optional<std::string> title;
    std::string date;
  };
  const Case cases[] = {
      {WidgetFamily::systemSmall, std::nullopt, "Mar 14"},
      {WidgetFamily::systemMedium, "Notebook", "Sat, Mar 14"},
      {WidgetFamily::systemLarge, "Notebook", "Sat, Mar 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(familyName(c.family));
    auto content = NotebookWidgetContent::make(threeEntries(), c.family, calendar, english);
    EXPECT_EQ(content.header.face.string, "[^_^]");
    EXPECT_TRUE(content.header.face.style.monospaced);
    EXPECT_EQ(content.header.face.style.role, Role::accentText);
    // Reduces the title to an optional string, so that a missing title and a wrong one are both
    // caught by one comparison.
    EXPECT_EQ(content.header.title ? std::optional(content.header.title->string) : std::nullopt, c.title);
    EXPECT_EQ(content.header.date.string, c.date);
    EXPECT_EQ(content.header.date.lineLimit, 1);
    EXPECT_EQ(content.header.date.style.role, Role::accentText);
  }
}

// One instant is formatted in several zones, so a wrong day would mean that the zone was not taken
// from the calendar.
TEST_F(NotebookWidgetContentTest, HeaderDateFollowsTheLocaleAndZone) {
  struct Case {
    const char* name;
    const char* locale;
    const char* zone;
    WidgetFamily family;
    std::string text;
  };
  // 23:30 UTC on Saturday is already Sunday in Tokyo.
  const Date late = *Calendar::gregorian(TimeZone::utc()).date(2026, 3, 14, 23, 30);
  // The instant is 08:30 on Sunday in Tokyo but 19:30 on Saturday in New York, hence "Mar 15" for
  // one and "Mar 14" for the other.
  const Case cases[] = {
      {"German, small", "de_DE", "UTC", WidgetFamily::systemSmall, "14. M\xC3\xA4rz"},
      {"German, medium", "de_DE", "UTC", WidgetFamily::systemMedium, "Sa., 14. M\xC3\xA4rz"},
      {"English in Tokyo, medium", "en_US", "Asia/Tokyo", WidgetFamily::systemMedium, "Sun, Mar 15"},
      {"English in New York, small", "en_US", "America/New_York", WidgetFamily::systemSmall, "Mar 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto zoned = Calendar::gregorian(*TimeZone::named(c.zone));
    EXPECT_EQ(headerDateText(late, c.family, zoned, Locale(c.locale)), c.text);
  }
}

// The label follows calendar days and not hours passed. 23:59 on the 13th is less than sixteen
// hours before now and still reads "Yesterday", while 22:45 today lies ahead of now and still
// reads as a time.
TEST_F(NotebookWidgetContentTest, TimeLabelsAgainstTheEntrysDate) {
  struct Case {
    const char* name;
    Date timestamp;
    const char* locale;
    std::string label;
  };
  // A day after today is written as a date, as older days are, and a date in the previous year
  // shows no year.
  const Case cases[] = {
      {"five past nine today", *calendar.date(2026, 3, 14, 9, 5), "en_US", "09:05"},
      {"a quarter to eleven at night today", *calendar.date(2026, 3, 14, 22, 45), "en_US", "22:45"},
      {"late yesterday", *calendar.date(2026, 3, 13, 23, 59), "en_US", "Yesterday"},
      {"two days ago", *calendar.date(2026, 3, 12, 12, 0), "en_US", "Mar 12"},
      {"two days ago in German", *calendar.date(2026, 3, 12, 12, 0), "de_DE", "12. M\xC3\xA4rz"},
      {"a later day", *calendar.date(2026, 3, 15, 8, 0), "en_US", "Mar 15"},
      {"last year", *calendar.date(2025, 12, 31, 8, 0), "en_US", "Dec 31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entryTimeLabel(entry("t", c.timestamp), now, calendar, Locale(c.locale)), c.label);
  }
}

TEST_F(NotebookWidgetContentTest, TimeLabelsAfterMidnightStillReadTheEntrysDay) {
  // The timeline was built just before midnight; its labels stay as they were.
  const Date beforeMidnight = *calendar.date(2026, 3, 14, 23, 58);
  auto note = entry("t", *calendar.date(2026, 3, 14, 23, 50));
  EXPECT_EQ(entryTimeLabel(note, beforeMidnight, calendar, english), "23:50");
  // 900 seconds after 23:58 is 00:13 on the 15th, so the same note now belongs to the day before.
  // The label changes only because a later moment is passed in.
  EXPECT_EQ(entryTimeLabel(note, beforeMidnight.adding(900), calendar, english), "Yesterday");
}

// Follows the entries through the choice of body and the line limits for each family. The small
// family appears twice, because its primary limit depends on whether there is a second line: two
// with it, four without.
TEST_F(NotebookWidgetContentTest, BodiesAndLineLimits) {
  struct Case {
    const char* name;
    WidgetFamily family;
    NotebookTimelineEntry entry;
    // The three lists below run in parallel, one element for each entry shown. A secondary limit
    // of nullopt means that the row must have no second line.
    Body body;
    std::vector<std::string> primaries;
    std::vector<int> primaryLimits;
    std::vector<std::optional<int>> secondaryLimits;
  };
  const Case cases[] = {
      {"small shows a card of the first entry", WidgetFamily::systemSmall, threeEntries(), Body::entryCard,
       {"my note"}, {2}, {2}},
      {"small card without a second line takes four lines", WidgetFamily::systemSmall,
       timeline({entry("alone", now)}), Body::entryCard, {"alone"}, {4}, {std::nullopt}},
      {"medium rows in order, one secondary line", WidgetFamily::systemMedium, threeEntries(), Body::list,
       {"my note", "second", "third"}, {1, 1, 1}, {1, 1, std::nullopt}},
      {"large rows take two secondary lines", WidgetFamily::systemLarge, threeEntries(), Body::list,
       {"my note", "second", "third"}, {1, 1, 1}, {2, 2, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto content = NotebookWidgetContent::make(c.entry, c.family, calendar, english);
    EXPECT_EQ(content.body, c.body);
    // This has to stop the test on a mismatch, since the loop uses the same index into the
    // expected lists.
    ASSERT_EQ(content.entries.size(), c.primaries.size());
    for (std::size_t i = 0; i < content.entries.size(); ++i) {
      const auto& row = content.entries[i];
      EXPECT_EQ(row.primary.string, c.primaries[i]);
      EXPECT_EQ(row.primary.lineLimit, c.primaryLimits[i]);
      EXPECT_EQ(row.primary.style.role, Role::primaryText);
      // Compares presence and limit together: a second line that should not be there fails just as
      // a wrong limit does.
      EXPECT_EQ(row.secondary ? std::optional(row.secondary->lineLimit) : std::nullopt, c.secondaryLimits[i]);
      EXPECT_EQ(row.time.lineLimit, 0);
      EXPECT_TRUE(row.time.style.equalWidthDigits);
      // Content row i is checked against input entry i, which also proves that the order is kept
      // and that the card is made from the first entry.
      EXPECT_EQ(row.highlighted, c.entry.entries[i].isHighlighted);
      EXPECT_EQ(row.id, c.entry.entries[i].id);
    }
  }
}

// The medium family is used because it lists all three entries. The first row shows "quoted" and
// not "Safari": with a comment present, the quoted text takes the second line.
TEST_F(NotebookWidgetContentTest, RowTextsOfThreeEntries) {
  auto content = NotebookWidgetContent::make(threeEntries(), WidgetFamily::systemMedium, calendar, english);
  ASSERT_EQ(content.entries.size(), 3u);
  EXPECT_EQ(content.entries[0].secondary->string, "quoted");
  EXPECT_EQ(content.entries[0].time.string, "09:05");
  EXPECT_EQ(content.entries[1].secondary->string, "Mail");
  EXPECT_EQ(content.entries[1].time.string, "Yesterday");
  EXPECT_FALSE(content.entries[2].secondary.has_value());
  EXPECT_EQ(content.entries[2].time.string, "Mar 1");
}

// Goes through the supported families themselves, so a family added to that list is checked here
// too. The small family matters most, as its card would otherwise ask for a first entry that does
// not exist.
TEST_F(NotebookWidgetContentTest, NoEntriesShowTheEmptyStateInEveryFamily) {
  for (auto family : NotebookWidget::supportedFamilies) {
    SCOPED_TRACE(familyName(family));
    auto content = NotebookWidgetContent::make(timeline({}), family, calendar, english);
    EXPECT_EQ(content.body, Body::emptyState);
    EXPECT_TRUE(content.entries.empty());
    EXPECT_EQ(content.emptyTitle.string, "No notes yet");
    EXPECT_EQ(content.emptyTitle.style.role, Role::primaryText);
    EXPECT_EQ(content.emptyHint.string, "Select text and press \xE2\x87\xAA+S");
    EXPECT_EQ(content.emptyHint.style.role, Role::secondaryText);
  }
}

TEST(NotebookWidgetColours, RolesPerSchemeFromPresetOrTerminalTones) {
  // Starts from teal while both timelines are set to coral, then overwrites the two tones that are
  // checked. A match with them can therefore only come from terminalTones.
  auto terminal = CaretColour(CaretColour::teal).tones();
  terminal.lightFill = 0x010203;
  terminal.darkText = 0x040506;
  const NotebookTimelineEntry preset{Date{0}, {}, CaretColour::coral, std::nullopt};
  const NotebookTimelineEntry followed{Date{0}, {}, CaretColour::coral, terminal};
  const auto coral = CaretColour(CaretColour::coral).tones();
  struct Case {
    const char* name;
    // A reference, so both timelines above have to outlive the table.
    const NotebookTimelineEntry& entry;
    Role role;
    WidgetColorScheme scheme;
    RgbColour colour;
  };
  // The fill and accent rows are compared with coral's own tones and so follow a change to the
  // preset. The background and text rows hold fixed numbers and have to be edited when the theme
  // changes.
  const Case cases[] = {
      {"preset fill, light", preset, Role::fill, WidgetColorScheme::light, coral.lightFill},
      {"preset fill, dark", preset, Role::fill, WidgetColorScheme::dark, coral.darkFill},
      {"preset accent text, dark", preset, Role::accentText, WidgetColorScheme::dark, coral.darkText},
      {"background, light", preset, Role::background, WidgetColorScheme::light, 0xFFFFFF},
      {"background, dark", preset, Role::background, WidgetColorScheme::dark, 0x221E1B},
      {"primary text, light", preset, Role::primaryText, WidgetColorScheme::light, 0x1D1D1F},
      {"primary text, dark", preset, Role::primaryText, WidgetColorScheme::dark, 0xF2EFEA},
      {"secondary text, light", preset, Role::secondaryText, WidgetColorScheme::light, 0x6E6E73},
      {"secondary text, dark", preset, Role::secondaryText, WidgetColorScheme::dark, 0xA39E98},
      {"terminal fill wins over the preset", followed, Role::fill, WidgetColorScheme::light, 0x010203},
      {"terminal accent text, dark", followed, Role::accentText, WidgetColorScheme::dark, 0x040506},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.entry.colour(c.role, c.scheme), c.colour);
  }
}

}  // namespace
}  // namespace wf
