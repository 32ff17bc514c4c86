/*
 * Turns a day count and a meeting destination into the wording the Meetings section shows.
 */
#include "app/settings/meetings_section.h"

namespace wf {

std::string MeetingsSection::daysAheadLabel(int days) {
  if (days == 0) return "Days ahead: 0 (today only)";
  return "Days ahead: " + std::to_string(days);
}

std::string_view MeetingsSection::destinationTitle(MeetingDestination destination) {
  switch (destination) {
    case MeetingDestination::folder: return "Folder (Obsidian or any app)";
    case MeetingDestination::notion: return "Notion";
  }
  // A value that matches neither case gets an empty title.
  return {};
}

}  // namespace wf
