#pragma once
// What the user reads where calendar access would be asked for, on a desktop
// that has no permission to ask for and whose calendar service did not
// answer with a calendar. The desktop's calendars come from its calendar
// service (Evolution Data Server, shared by GNOME Calendar and Evolution);
// .ics files join it one file at a time, each as a calendar "On This
// Computer" backed by the file. One place for the wording, so the menu's
// access row and the settings window say the same.
#include <string_view>

namespace wf {

struct CalendarsUnavailableText {
  // The access row's title.
  static constexpr std::string_view title = "Calendars unavailable";
  // How to get calendars here: the access row's detail.
  static constexpr std::string_view help =
      "Add your calendars in GNOME Calendar or Evolution. For a folder of .ics files, add each file in "
      "Evolution: Edit \u203A Accounts \u203A Add \u203A Calendar, type On This Computer, "
      "Use an existing iCalendar (ics) file.";
};

}  // namespace wf
