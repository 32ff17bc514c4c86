#pragma once
// The fetched meetings as assistants see them: each meeting is one
// read-only Markdown file that holds only a front matter (title, start and
// end in UTC, location, and the attendees while the attendees switch is on).
// The meetings and the switch come from callbacks that do their work on the
// main thread; the meetings callback refreshes the meetings first.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bridge/mcp_space_source.h"
#include "app/meetings/meeting.h"
#include "platform/base/time_zone.h"

namespace wf {

struct MeetingSpace {
  using Meetings = std::function<MeetingList()>;
  // Whether meeting files show their attendees.
  using AttendeesShown = std::function<bool()>;
  // The zone whose clock names the files ("HHmm" of the start).
  using CurrentTimeZone = std::function<TimeZone()>;

  // A listed file: its name and the meeting it shows, one of the list it
  // was made from.
  struct File {
    std::string name;
    const Meeting* meeting;
  };

  // The meeting's date, "-", the first 4 bytes of the SHA-256 of its uid as
  // 8 lower-case hexadecimal digits, "-", the start's "HHmm" in `timeZone`,
  // ".md": 2025-03-14-1a2b3c4d-0930.md.
  static std::string fileName(const Meeting& meeting, const TimeZone& timeZone);
  // "---", title, start_utc, end_utc, location, the attendees line when
  // shown, "---"; every line ends in a line feed and there is no body.
  static std::string markdown(const Meeting& meeting, bool attendeesShown);

  // A file for each meeting in the given order; of meetings with the same
  // name the first is kept. The uid of a series' occurrences is hashed once.
  static std::vector<File> files(const std::vector<Meeting>& meetings, const TimeZone& timeZone);

  // Each file with the meeting's title as one line shows it (lineText),
  // as the menu and the tray show it: a listing of a series' occurrences
  // holds no more of a long title than that. Reading the file gives the
  // whole title.
  static std::vector<MCPItem> items(const std::vector<Meeting>& meetings, const TimeZone& timeZone);
  // The attendees switch is asked only when `name` is found.
  static std::optional<MCPFileRead> read(const std::vector<Meeting>& meetings, const TimeZone& timeZone,
                                         std::string_view name, const AttendeesShown& attendeesShown);

  // The meetings space's source: lists and reads, never creates.
  static MCPSpaceSource source(Meetings meetings, AttendeesShown attendeesShown,
                               CurrentTimeZone timeZone = TimeZone::current);
};

}  // namespace wf
