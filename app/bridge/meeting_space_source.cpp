#include "app/bridge/meeting_space_source.h"

#include <span>

#include "app/bridge/mcp_virtual_file.h"
#include "app/meetings/meeting_date_format.h"
#include "platform/base/crypto.h"

namespace wf {

std::string MeetingSpace::fileName(const Meeting& meeting, const TimeZone& timeZone) {
  Sha256Digest digest = sha256(meeting.uid);
  return meeting.date + "-" + hexLower(std::span(digest).first(4)) + "-" +
         formatMeetingDate(meeting.start, "HHmm", timeZone) + ".md";
}

std::string MeetingSpace::markdown(const Meeting& meeting, bool attendeesShown) {
  static const DateFormat utc = utcDateFormatter("yyyy-MM-dd'T'HH:mm:ss'Z'");
  std::string out = "---\n";
  out += "title: " + jsonQuoted(meeting.title) + "\n";
  out += "start_utc: " + utc.format(wholeSeconds(meeting.start)) + "\n";
  out += "end_utc: " + utc.format(wholeSeconds(meeting.end)) + "\n";
  out += "location: " + jsonQuoted(meeting.location) + "\n";
  if (attendeesShown) {
    out += "attendees: [";
    for (std::size_t i = 0; i < meeting.attendees->size(); ++i) {
      if (i > 0) out += ", ";
      out += jsonQuoted((*meeting.attendees)[i]);
    }
    out += "]\n";
  }
  out += "---\n";
  return out;
}

std::vector<std::pair<std::string, Meeting>> MeetingSpace::files(const std::vector<Meeting>& meetings,
                                                                 const TimeZone& timeZone) {
  std::vector<std::pair<std::string, Meeting>> files;
  for (const Meeting& meeting : meetings) {
    std::string name = fileName(meeting, timeZone);
    bool taken = false;
    for (const auto& file : files) taken = taken || file.first == name;
    if (!taken) files.emplace_back(std::move(name), meeting);
  }
  return files;
}

std::vector<MCPItem> MeetingSpace::items(const std::vector<Meeting>& meetings, const TimeZone& timeZone) {
  std::vector<MCPItem> items;
  for (auto& [name, meeting] : files(meetings, timeZone)) {
    items.push_back(MCPItem{.name = std::move(name), .title = meeting.title});
  }
  return items;
}

std::optional<MCPFileRead> MeetingSpace::read(const std::vector<Meeting>& meetings, const TimeZone& timeZone,
                                              std::string_view name, const AttendeesShown& attendeesShown) {
  for (const auto& [fileName, meeting] : files(meetings, timeZone)) {
    if (fileName == name) return MCPFileRead::content(markdown(meeting, attendeesShown()));
  }
  return std::nullopt;
}

MCPSpaceSource MeetingSpace::source(Meetings meetings, AttendeesShown attendeesShown, CurrentTimeZone timeZone) {
  return MCPSpaceSource{
      .items = [meetings, timeZone]() -> MCPSourceResult<std::vector<MCPItem>> {
        return items(meetings(), timeZone());
      },
      .read = [meetings, attendeesShown = std::move(attendeesShown),
               timeZone](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        return read(meetings(), timeZone(), name, attendeesShown);
      },
      .create = {},
  };
}

}  // namespace wf
