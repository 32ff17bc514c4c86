#pragma once
// One line of the menu window's scrolling part: a section header, a row,
// or one of the few other lines a section shows (the next-meeting card,
// "No more meetings today", "+3 more", the empty state of today's notes,
// "View Full Notebook…", the hairline between sections). The window draws
// each kind in its own layout; everything it shows and what a click does
// is decided here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/menu/section_item.h"

namespace wf {

struct MenuLine {
  enum class Kind : std::uint8_t {
    separator,           // the hairline between two sections
    collapsedHeader,     // title, item count, "chevron.right"
    expandedHeader,      // title and "chevron.down" (none while held open)
    shortcutRow,         // key cap, title, detail
    promptRow,           // "doc.text", title, detail
    meetingRow,          // time, title, the note's symbol
    calendarAccessRow,   // symbol, title
    nextMeetingCard,     // title over its times, the note's symbol, countdown
    noMoreMeetings,      // "No more meetings today"
    notebookRow,         // star, one-line text, "Copied" or the time
    moreNotes,           // "+3 more"
    notebookEmptyState,  // "No notes yet today." and how to save one
    viewFullNotebook,    // "book", "View Full Notebook…"
  };

  // What a click does.
  enum class Click : std::uint8_t {
    none,
    performItem,     // runs `item`
    toggleSection,   // collapses or expands `sectionID`
    openNotebook,    // opens the notebook window
  };

  Kind kind = Kind::separator;
  Click click = Click::none;
  std::string sectionID;
  // Of a text that may be long (a note, a meeting's title) only what a line
  // shows, as lineText gives it.
  std::string title;
  // The secondary text: a row's detail, a meeting's time, a note's time,
  // the card's times.
  std::string detail;
  // The shortcut row's key name.
  std::string key;
  std::optional<std::string> symbolName;
  // A collapsed header's number of rows.
  std::size_t count = 0;
  // An expanded header shows its chevron unless the section is held open.
  bool showsChevron = true;
  // A notebook row shows "Copied" instead of its time.
  bool isCopied = false;
  // The card's "now" or "in 12 min".
  std::string countdown;
  std::optional<SectionItem> item;
};

}  // namespace wf
