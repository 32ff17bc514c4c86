/*
 * Checks the lines the menu shows for a given state. A test fills in a Menu, whose lines() sends
 * that state through the real section providers, renderedSections and menuLines; section() then
 * picks one section's lines and describe() turns them into short texts that can be compared as a
 * list. Clicks, chevrons and items, which the texts show partly or not at all, are checked on the
 * MenuLine itself. The clock stands at 09:30 London time on Tuesday 10 June 2025 in all of these
 * tests.
 */
#include "app/menu/menu_lines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/meetings/meeting_test_support.h"
#include "app/menu/menu_section_store.h"
#include "app/menu/menu_test_support.h"
#include "platform/base/text.h"
#include "tests/support/prefix_only_text.h"

namespace wf {
namespace {

using test::at;
using test::london;
using test::menuMeeting;

Date tuesday(int hour, int minute = 0) { return at(london(), 2025, 6, 10, hour, minute); }

// The state a menu is drawn from; tests change what they need, then call
// lines().
struct Menu {
  std::vector<MenuSection> layout = MenuSectionStore::defaultSections();
  std::vector<Shortcut> shortcuts;
  std::vector<NotebookEntry> notes;
  std::vector<Prompt> prompts;
  CalendarAccess access = CalendarAccess::granted;
  std::vector<Meeting> meetings;
  std::set<std::string> noted;
  // Later than the notes, which are stamped in the eight o'clock hour, and earlier than the
  // meetings, so a countdown such as "in 30 min" counts from here.
  Date now = tuesday(9, 30);
  bool heldOpen = false;
  std::optional<Uuid> copied;
  std::vector<PickerGroup> groups;
  std::optional<std::string> secondary;

  std::vector<MenuLine> lines() const {
    const Calendar calendar = Calendar::gregorian(london());
    // MenuContent holds references to the provider and the detail context, so both are named
    // locals that live until menuLines has returned.
    MeetingsSectionProvider provider(access, meetings, noted, now, calendar);
    auto providers = makeSectionProviders(shortcuts, notes, provider, prompts);
    const auto sections = renderedSections(layout, providers);
    const ShortcutDetailContext detail{
        .pickerGroups = groups, .secondaryClipboard = secondary, .now = now, .timeZone = london()};
    return menuLines({.sections = sections,
                      .meetingsHeldOpen = heldOpen,
                      .shortcuts = shortcuts,
                      .todayEntries = notes,
                      .meetings = provider,
                      .copiedEntry = copied,
                      .shortcutDetail = detail,
                      .now = now,
                      .calendar = calendar,
                      .locale = Locale("en_US_POSIX")});
  }

  // Only the section's lines, one text each.
  std::vector<std::string> section(std::string_view id) const {
    std::vector<std::string> out;
    for (const MenuLine& line : lines())
      if (line.sectionID == id && line.kind != MenuLine::Kind::separator) out.push_back(describe(line));
    return out;
  }

  static std::string describe(const MenuLine& line) {
    using Kind = MenuLine::Kind;
    // The text shows what the tests compare: an expanded header starts with "v " when it has a
    // chevron and "= " when it has none, and a star or a note's symbol is reduced to a mark. Kinds
    // not named here give their title alone.
    switch (line.kind) {
      case Kind::separator: return "---";
      case Kind::collapsedHeader: return "> " + line.title + " " + std::to_string(line.count);
      case Kind::expandedHeader: return (line.showsChevron ? "v " : "= ") + line.title;
      case Kind::shortcutRow: return "[" + line.key + "] " + line.title + " | " + line.detail;
      case Kind::notebookRow:
        return (line.symbolName ? "* " : "") + line.title + " | " + (line.isCopied ? "Copied" : line.detail);
      case Kind::nextMeetingCard:
        return "card " + line.title + " " + line.detail + " " + line.countdown + (line.symbolName ? " note" : "");
      case Kind::meetingRow: return line.detail + " " + line.title + (line.symbolName ? " note" : "");
      case Kind::calendarAccessRow: return *line.symbolName + " " + line.title;
      default: return line.title;
    }
  }
};

// The minute serves twice: note(5) is stamped 08:05 and, without a text, reads "Note 5". The id is
// random, so a test that needs it takes it from the stored note.
NotebookEntry note(int minute, std::string text = "", bool highlighted = false) {
  NotebookEntry entry;
  entry.id = Uuid::random();
  entry.text = text.empty() ? "Note " + std::to_string(minute) : std::move(text);
  entry.timestamp = tuesday(8, minute);
  entry.isHighlighted = highlighted;
  return entry;
}

std::vector<MenuSection> allCollapsed() {
  auto layout = MenuSectionStore::defaultSections();
  for (auto& section : layout) section.isCollapsed = true;
  return layout;
}

TEST(MenuLines, CollapsedSectionsShowTheirHeaderWithTheCountAndSeparatorsStandOnlyBetweenThem) {
  Menu menu;
  menu.layout = allCollapsed();
  menu.shortcuts = {Shortcut(Uuid::random(), 2, "Date", ShortcutAction::insertDate("yyyy"), true)};
  std::vector<std::string> all;
  for (const MenuLine& line : menu.lines()) all.push_back(Menu::describe(line));
  // The layout has more sections than these three; the others have nothing to show and are left
  // out, whereas meetings and today's notes keep their header with a count of 0.
  EXPECT_EQ(all, (std::vector<std::string>{"> MEETINGS 0", "---", "> TODAY'S NOTES 0", "---", "> DATE & TIME 1"}));
  EXPECT_EQ(menu.lines()[0].click, MenuLine::Click::toggleSection);
}

TEST(MenuLines, TodaysNotesShowTheLastEightAndHowManyMore) {
  struct Case {
    const char* name;
    int notes;
    std::vector<std::string> expected;
  };
  auto rows = [](int from, int to) {
    std::vector<std::string> out{"v TODAY'S NOTES"};
    for (int i = from; i <= to; ++i) out.push_back("Note " + std::to_string(i) + " | 08:" + (i < 10 ? "0" : "") +
                                                   std::to_string(i));
    return out;
  };
  auto with = [](std::vector<std::string> lines, std::vector<std::string> tail) {
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  // Eight is the limit itself and nine the first number beyond it, where Note 1 falls out and "+1
  // more" appears. Eleven leaves out notes 1 to 3, so 4 to 11 remain, in the order they were
  // added.
  for (const Case& c : std::vector<Case>{
           {"none", 0, {"v TODAY'S NOTES", "No notes yet today.", "View Full Notebook…"}},
           {"eight", 8, with(rows(1, 8), {"View Full Notebook…"})},
           {"nine", 9, with(rows(2, 9), {"+1 more", "View Full Notebook…"})},
           {"eleven", 11, with(rows(4, 11), {"+3 more", "View Full Notebook…"})},
       }) {
    SCOPED_TRACE(c.name);
    Menu menu;
    for (int i = 1; i <= c.notes; ++i) menu.notes.push_back(note(i));
    EXPECT_EQ(menu.section("notebook.today"), c.expected);
  }
}

TEST(MenuLines, ANoteShowsOnOneLineWithItsStarAndTheCopiedMark) {
  Menu menu;
  // The blank line inside the first note has to vanish, leaving one space. The copied id belongs
  // to the second note, so its time gives way to the mark while the first keeps 08:05.
  menu.notes = {note(5, "First line\n\nthird line", true), note(6)};
  menu.copied = menu.notes[1].id;
  EXPECT_EQ(menu.section("notebook.today"),
            (std::vector<std::string>{"v TODAY'S NOTES", "* First line third line | 08:05", "Note 6 | Copied",
                                      "View Full Notebook…"}));
  // Kept in a variable, since lines() builds a new list per call and the iterators must come from
  // the same one.
  const auto lines = menu.lines();
  const MenuLine row = *std::find_if(lines.begin(), lines.end(),
                                     [](const MenuLine& line) { return line.kind == MenuLine::Kind::notebookRow; });
  EXPECT_EQ(row.click, MenuLine::Click::performItem);
  // The click copies the note as written, line breaks included, not the joined text of the row.
  EXPECT_EQ(row.item->action, SectionItem::Action::copyToClipboard("First line\n\nthird line"));
}

// A note or a meeting's title of a megabyte (a captured article, a log)
// gives its line only what a line shows and "…"; what it shows starts as the
// whole text on one line does.
TEST(MenuLines, ALongNoteOrMeetingTitleGivesItsLineWhatALineShows) {
  std::string article = "Captured article\n\n";
  while (article.size() < 1'000'000) article += "A sentence of the article, and another.\r\n";
  const std::string card = "Budget " + std::string(1'000'000, 'M');
  const std::string later = "Review " + std::string(1'000'000, 'M');
  Menu menu;
  menu.notes = {note(5, article)};
  // The meeting at 10:00 takes the card's path, where the title is cut by addMeetingRows, and the
  // one at 14:00 the plain row's, where the provider has already cut it.
  menu.meetings = {menuMeeting(card, tuesday(10), tuesday(10, 30)), menuMeeting(later, tuesday(14), tuesday(15))};
  struct Shown {
    MenuLine::Kind kind;
    std::string whole;
  };
  // The note's lines without the empty ones, joined by spaces, all of it.
  std::string wholeNote;
  for (std::string_view part : splitLines(article))
    if (!part.empty()) wholeNote += (wholeNote.empty() ? "" : " ") + std::string(part);
  const Shown rows[] = {{MenuLine::Kind::notebookRow, wholeNote},
                        {MenuLine::Kind::nextMeetingCard, card},
                        {MenuLine::Kind::meetingRow, later}};
  const std::vector<MenuLine> lines = menu.lines();
  for (const Shown& row : rows) {
    const auto line = std::ranges::find(lines, row.kind, &MenuLine::kind);
    ASSERT_NE(line, lines.end());
    SCOPED_TRACE(line->title.substr(0, 40));
    EXPECT_LE(graphemeCount(line->title), linePrefixCharacters + 1);
    ASSERT_TRUE(line->title.ends_with("…"));
    // The ellipsis takes three bytes in UTF-8, so three are cut off to compare the rest.
    const std::string_view shown = std::string_view(line->title).substr(0, line->title.size() - 3);
    EXPECT_TRUE(row.whole.starts_with(shown));
    // The prefix check alone would pass for a title that is nothing but the ellipsis; this asks
    // for more than half of what a line may show.
    EXPECT_GT(graphemeCount(shown), linePrefixCharacters / 2);
  }
  // The note's text is only read as far as its line shows it.
  const test::PrefixOnlyText note(article.substr(0, linePrefixBytes), article.size());
  EXPECT_EQ(oneLineNoteText(note.view()), oneLineNoteText(article));
}

TEST(MenuLines, TheNextMeetingIsACardAndNotAlsoARow) {
  Menu menu;
  // Budget and Alpha both start at 10:00, and Alpha comes out as the card, 30 minutes after the
  // menu's 09:30, although it is listed second. Budget stays a row, and Alpha isn't repeated as
  // one.
  menu.meetings = {menuMeeting("Budget", tuesday(10), tuesday(10, 30)), menuMeeting("Alpha", tuesday(10), tuesday(11)),
                   menuMeeting("Review", tuesday(14), tuesday(15))};
  // The key of a meeting with a note is its uid and date joined by a line break. Alpha alone has
  // one, hence " note" on its line and not on the others.
  menu.noted = {*menu.meetings[1].uid + "\n" + menu.meetings[1].date};
  EXPECT_EQ(menu.section("meetings"),
            (std::vector<std::string>{"v MEETINGS", "card Alpha 10:00 – 11:00 in 30 min note",
                                      "10:00 Budget", "14:00 Review"}));
}

TEST(MenuLines, MeetingsSectionStates) {
  struct Case {
    const char* name;
    CalendarAccess access;
    std::vector<Meeting> meetings;
    std::vector<std::string> expected;
  };
  // Sync starts 15 minutes after the menu's time, so it is the denied access that keeps it from
  // showing. Retro is on the next day: it gets the weekday in front of its time and stands below
  // the line that says today has no more.
  for (const Case& c : std::vector<Case>{
           {"access undecided", CalendarAccess::notDetermined, {},
            {"v MEETINGS", "calendar Allow calendar access"}},
           // Without access no card is drawn, even with meetings known.
           {"access denied", CalendarAccess::denied, {menuMeeting("Sync", tuesday(9, 45), tuesday(10))},
            {"v MEETINGS", "calendar Allow calendar access"}},
           {"no meetings", CalendarAccess::granted, {}, {"v MEETINGS", "No more meetings today"}},
           {"only tomorrow", CalendarAccess::granted,
            {menuMeeting("Retro", at(london(), 2025, 6, 11, 9, 5), at(london(), 2025, 6, 11, 10))},
            {"v MEETINGS", "No more meetings today", "Wed 09:05 Retro"}},
       }) {
    SCOPED_TRACE(c.name);
    Menu menu;
    menu.access = c.access;
    menu.meetings = c.meetings;
    EXPECT_EQ(menu.section("meetings"), c.expected);
  }
}

TEST(MenuLines, AHeldOpenMeetingsSectionHasNoChevronAndItsHeaderDoesNothing) {
  Menu menu;
  menu.heldOpen = true;
  // A copy, as the list returned by lines() is gone after this statement. The first line is the
  // meetings header because the default layout starts with that section.
  const MenuLine header = menu.lines().front();
  EXPECT_EQ(header.kind, MenuLine::Kind::expandedHeader);
  EXPECT_FALSE(header.showsChevron);
  EXPECT_EQ(header.click, MenuLine::Click::none);

  menu.heldOpen = false;
  EXPECT_EQ(menu.lines().front().click, MenuLine::Click::toggleSection);
  EXPECT_TRUE(menu.lines().front().showsChevron);
}

TEST(MenuLines, ShortcutRowsShowTheirKeyTitleAndDetail) {
  Menu menu;
  // Opened by position, so a change to the order of defaultSections() breaks this test. A section
  // left collapsed would give its header and no rows.
  menu.layout[3].isCollapsed = false;  // date and time
  menu.layout[6].isCollapsed = false;  // personal snippets
  // The three keys give three forms of key name: code 2 reads D, noKey shows a dash, and 300 gives
  // "Key 300".
  menu.shortcuts = {
      Shortcut(Uuid::random(), 2, "Insert Date", ShortcutAction::insertDate("yyyy-MM-dd"), true),
      Shortcut(Uuid::random(), Shortcut::noKey, "ISO Week", ShortcutAction::insertISOWeek(), true),
      Shortcut(Uuid::random(), 300, "Sign-off", ShortcutAction::insertCustomText("Best wishes, Ada Lovelace"), true),
  };
  EXPECT_EQ(menu.section("shortcuts.dateTime"),
            (std::vector<std::string>{"v DATE & TIME", "[D] Insert Date | 2025-06-10", "[—] ISO Week | W24"}));
  // The snippet's detail stops after 20 characters, in the middle of the last name and with no
  // mark for the rest.
  EXPECT_EQ(menu.section("shortcuts.personalSnippets"),
            (std::vector<std::string>{"v PERSONAL SNIPPETS", "[Key 300] Sign-off | Best wishes, Ada Lov"}));
}

}  // namespace
}  // namespace wf
