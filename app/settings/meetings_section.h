#pragma once
// The texts of the Meetings section. Linux reads the calendars of the
// desktop's calendar service (GNOME Calendar, Evolution), so the lines that
// send the user to a calendar application name those.
#include <string>
#include <string_view>

#include "app/meetings/meetings_settings.h"

namespace wf {

struct MeetingsSection {
  static constexpr std::string_view accessNotDetermined = "Wrenfold needs calendar access to show your meetings.";
  static constexpr std::string_view accessDenied = "Calendar access is off for Wrenfold.";
  static constexpr std::string_view noCalendars = "No calendars in GNOME Calendar or Evolution.";
  static constexpr std::string_view subscriptionHint =
      "Using an ICS link? Add it in GNOME Calendar or Evolution as a calendar on the web.";
  static constexpr std::string_view notionHint =
      "Copies the note for Notion and opens Notion. Paste it into a new page.";
  static constexpr std::string_view folderHint =
      "Notes in an Obsidian vault open in Obsidian; other folders open in the default app for .md files. A note "
      "whose front matter has the meeting's meeting_uid and date opens instead of a new one, including notes made "
      "by Tallyrow. Wrenfold only creates notes; it never changes an existing file.";
  static constexpr std::string_view variablesHelp =
      "Variables: {{title}} {{date}} {{start}} {{end}} {{duration}} {{location}} {{meeting_url}} {{description}} "
      "{{organizer}} {{calendar}} {{attendees}} {{attendees_list}} {{attendees_wikilinks}} {{uid}} {{dedup_key}} "
      "{{tags}}. Dates take moment.js formats, e.g. {{start:YYYY-MM-DD HH:mm}}.";

  // "Days ahead: 0 (today only)", else "Days ahead: " and the number.
  static std::string daysAheadLabel(int days);
  // "Folder (Obsidian or any app)", "Notion".
  static std::string_view destinationTitle(MeetingDestination destination);
};

}  // namespace wf
