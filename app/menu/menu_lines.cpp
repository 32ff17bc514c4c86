/*
 * Builds the flat list of lines the menu draws. menuLines walks the sections in order, puts a
 * separator between two, adds a header, and for an open section lets the function that belongs to
 * its id append the rows. Rows that carry an item go through itemLine, which moves the item into
 * the line, so the sections are used up on the way; the content is taken by value for this. The
 * shortcuts, notes and meetings are read through references and must live until menuLines returns.
 */
#include "app/menu/menu_lines.h"

#include <algorithm>
#include <cstdio>

#include "app/meetings/next_meeting.h"
#include "platform/base/text.h"

namespace wf {

namespace {

// A section whose id is none of these three is drawn as shortcut rows, so a new kind of section
// needs its id here and a branch in menuLines.
constexpr std::string_view notebookSectionID = "notebook.today";
constexpr std::string_view meetingsSectionID = "meetings";
constexpr std::string_view promptsSectionID = "prompts";

std::string clockTime(Date date, const Calendar& calendar) {
  const DateComponents parts = calendar.components(date);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
  return text;
}

// The line of a row, which takes the row's item over: what a click does
// may hold a whole note or prompt, held once.
MenuLine itemLine(MenuLine::Kind kind, const RenderedSection& rendered, SectionItem&& item) {
  MenuLine line;
  line.kind = kind;
  line.click = MenuLine::Click::performItem;
  line.sectionID = rendered.section.id;
  line.title = item.title;
  line.detail = item.detail;
  line.symbolName = item.symbolName;
  // Has to stay last: the move leaves the item's strings in an unspecified state, and the fields
  // above are copied from them.
  line.item = std::move(item);
  return line;
}

void addShortcutRows(const MenuContent& content, RenderedSection& rendered, std::vector<MenuLine>& lines) {
  for (SectionItem& item : rendered.items) {
    auto shortcut = std::find_if(content.shortcuts.begin(), content.shortcuts.end(),
                                 [&](const Shortcut& candidate) { return candidate.id() == item.id; });
    // A row whose shortcut is gone is dropped here, though a collapsed header still counts it.
    if (shortcut == content.shortcuts.end()) continue;
    MenuLine line = itemLine(MenuLine::Kind::shortcutRow, rendered, std::move(item));
    line.key = Shortcut::keyName(shortcut->keyCode);
    line.title = shortcut->label;
    line.detail = shortcutDetail(*shortcut, content.shortcutDetail);
    line.symbolName.reset();
    lines.push_back(std::move(line));
  }
}

void addPromptRows(RenderedSection& rendered, std::vector<MenuLine>& lines) {
  for (SectionItem& item : rendered.items) {
    MenuLine line = itemLine(MenuLine::Kind::promptRow, rendered, std::move(item));
    line.symbolName = "doc.text";
    lines.push_back(std::move(line));
  }
}

void addMeetingRows(const MenuContent& content, RenderedSection& rendered, std::vector<MenuLine>& lines) {
  const MeetingsSectionProvider& meetings = content.meetings;
  std::optional<Meeting> next;
  if (meetings.access == CalendarAccess::granted) next = nextUpcomingMeeting(*meetings.meetings, meetings.now);
  std::optional<Uuid> nextItem;
  // Every row of the next meeting's series on its day carries the card's
  // id, so each of them is drawn as the card: its title is cut once.
  std::string nextTitle;
  if (next) {
    nextTitle = lineText(*next->title);
    const SectionItem::Action opensNext = SectionItem::Action::openMeeting(next->dedupKey);
    // The first match is enough to learn the id. When no row opens the next meeting, nextItem
    // stays empty, equals no row's id below, and the meeting gets no card.
    for (const SectionItem& item : rendered.items)
      if (item.action == opensNext) {
        nextItem = item.id;
        break;
      }
  }

  // Not an alternative to the rows: meetings of a later day can still follow this line.
  if (auto empty = meetings.emptyTodayText()) {
    MenuLine line;
    line.kind = MenuLine::Kind::noMoreMeetings;
    line.sectionID = rendered.section.id;
    line.title = *empty;
    lines.push_back(std::move(line));
  }
  for (SectionItem& item : rendered.items) {
    if (item.id == MeetingsSectionProvider::calendarAccessItemID) {
      MenuLine line = itemLine(MenuLine::Kind::calendarAccessRow, rendered, std::move(item));
      if (!line.symbolName) line.symbolName = "calendar";
      lines.push_back(std::move(line));
    } else if (next && nextItem == item.id) {
      MenuLine line = itemLine(MenuLine::Kind::nextMeetingCard, rendered, std::move(item));
      line.title = nextTitle;
      line.detail = clockTime(next->start, meetings.calendar) + " – " + clockTime(next->end, meetings.calendar);
      line.countdown = meetingCountdownLabel(*next, meetings.now);
      lines.push_back(std::move(line));
    } else {
      // The row's title is already what a line shows (MeetingsSectionProvider).
      MenuLine line = itemLine(MenuLine::Kind::meetingRow, rendered, std::move(item));
      lines.push_back(std::move(line));
    }
  }
}

void addNotebookRows(const MenuContent& content, RenderedSection& rendered, std::vector<MenuLine>& lines) {
  const std::size_t n = rendered.items.size();
  if (n > 0) {
    // With 11 notes the loop starts at 11 - 8 = 3 and draws items 3 to 10, the end of the list, in
    // their order. The comparison comes first because n is unsigned: with 5 notes, n - 8 would
    // wrap to a huge index and no row would be drawn.
    for (std::size_t index = n > shownNotebookRows ? n - shownNotebookRows : 0; index < n; ++index) {
      SectionItem& item = rendered.items[index];
      auto entry = std::find_if(content.todayEntries.begin(), content.todayEntries.end(),
                                [&](const NotebookEntry& candidate) { return candidate.id == item.id; });
      if (entry == content.todayEntries.end()) continue;
      MenuLine line = itemLine(MenuLine::Kind::notebookRow, rendered, std::move(item));
      line.title = oneLineNoteText(entry->text);
      line.detail = entry->timeLabel(content.now, content.calendar, content.locale);
      line.symbolName = entry->isHighlighted ? std::optional<std::string>("star.fill") : std::nullopt;
      line.isCopied = content.copiedEntry == entry->id;
      lines.push_back(std::move(line));
    }
    if (n > shownNotebookRows) {
      MenuLine more;
      more.kind = MenuLine::Kind::moreNotes;
      more.sectionID = rendered.section.id;
      // Counted from the section's items, 11 - 8 giving "+3 more", so a note skipped above for
      // want of an entry is not added to it.
      more.title = "+" + std::to_string(n - shownNotebookRows) + " more";
      lines.push_back(std::move(more));
    }
  } else {
    MenuLine empty;
    empty.kind = MenuLine::Kind::notebookEmptyState;
    empty.sectionID = rendered.section.id;
    empty.title = "No notes yet today.";
    lines.push_back(std::move(empty));
  }
  MenuLine full;
  full.kind = MenuLine::Kind::viewFullNotebook;
  full.click = MenuLine::Click::openNotebook;
  full.sectionID = rendered.section.id;
  full.title = "View Full Notebook…";
  full.symbolName = "book";
  lines.push_back(std::move(full));
}

}  // namespace

std::string oneLineNoteText(std::string_view text) {
  // The cut comes before the split, so a huge note costs no more than the part a line shows.
  // "First", an empty line and "third" give "First third": the empty line is skipped, and a space
  // goes in front of a line only once there is text before it.
  const std::string_view shown = linePrefix(text);
  std::string joined;
  for (std::string_view line : splitLines(shown)) {
    if (line.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  if (shown.size() < text.size()) joined += "\u2026";
  return joined;
}

std::vector<MenuLine> menuLines(MenuContent content) {
  std::vector<MenuLine> lines;
  bool first = true;
  for (RenderedSection& rendered : content.sections) {
    if (!first) {
      MenuLine separator;
      // The separator bears the id of the section below it, and its kind is MenuLine's default.
      separator.sectionID = rendered.section.id;
      lines.push_back(std::move(separator));
    }
    first = false;

    // This reference stays good while the rows are added, as they move items out of rendered and
    // leave its section alone.
    const std::string& id = rendered.section.id;
    const bool heldOpen = id == meetingsSectionID && content.meetingsHeldOpen;
    MenuLine header;
    header.sectionID = id;
    header.title = uppercased(rendered.section.title);
    // Holding open wins over the collapsed state without changing it, so a collapsed meetings
    // section shows its rows for as long as the hold lasts.
    if (rendered.section.isCollapsed && !heldOpen) {
      header.kind = MenuLine::Kind::collapsedHeader;
      header.click = MenuLine::Click::toggleSection;
      header.count = rendered.items.size();
      header.symbolName = "chevron.right";
      lines.push_back(std::move(header));
      continue;
    }
    header.kind = MenuLine::Kind::expandedHeader;
    header.click = heldOpen ? MenuLine::Click::none : MenuLine::Click::toggleSection;
    header.showsChevron = !heldOpen;
    if (!heldOpen) header.symbolName = "chevron.down";
    lines.push_back(std::move(header));

    if (id == meetingsSectionID)
      addMeetingRows(content, rendered, lines);
    else if (id == notebookSectionID)
      addNotebookRows(content, rendered, lines);
    else if (id == promptsSectionID)
      addPromptRows(rendered, lines);
    else
      addShortcutRows(content, rendered, lines);
  }
  return lines;
}

}  // namespace wf
