#pragma once
// The lines of the menu window's sections at one rendering: for each
// rendered section its header and, when expanded, its rows, with a hairline
// between sections. Shortcut rows look their shortcut up (and draw none
// when it is gone), today's notes show the last eight with a "+n more"
// line, the meetings section puts the next meeting in a card.
#include <optional>
#include <vector>

#include "app/keys/shortcut.h"
#include "app/menu/meetings_section_provider.h"
#include "app/menu/menu_line.h"
#include "app/menu/rendered_section.h"
#include "app/menu/shortcut_detail.h"
#include "app/notebook/notebook_entry.h"
#include "platform/base/calendar.h"
#include "platform/base/locale.h"
#include "platform/base/uuid.h"

namespace wf {

struct MenuContent {
  // The lines take their rows' items over: what a click does is held by the
  // line alone.
  std::vector<RenderedSection> sections;
  // The meetings section is held open: shown first and expanded, its
  // header without chevron and without action.
  bool meetingsHeldOpen = false;
  const std::vector<Shortcut>& shortcuts;
  const std::vector<NotebookEntry>& todayEntries;
  // The meetings as the section shows them now.
  const MeetingsSectionProvider& meetings;
  // The notebook row that shows "Copied".
  std::optional<Uuid> copiedEntry;
  const ShortcutDetailContext& shortcutDetail;
  // The rendering's time; the notes' time labels are relative to it.
  Date now;
  Calendar calendar;
  Locale locale;
};

// Today's notes show at most this many rows, the newest.
inline constexpr std::size_t shownNotebookRows = 8;

std::vector<MenuLine> menuLines(MenuContent content);

// A note on one line: its lines without the empty ones, joined by single
// spaces. A note longer than a line shows gives only its linePrefix so
// joined, and "…" for the rest.
std::string oneLineNoteText(std::string_view text);

}  // namespace wf
