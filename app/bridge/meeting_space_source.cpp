/*
 * Turns a list of meetings into named Markdown files and answers listings and reads of them.
 * files() settles the names, and both items() and read() go through it, so a listed name leads to
 * the same meeting while the list and the zone stay the same. source() wraps the two in callbacks
 * that ask for the meetings and the zone on each call and keep no result in between.
 */
#include "app/bridge/meeting_space_source.h"

#include <span>
#include <unordered_map>
#include <unordered_set>

#include "app/bridge/mcp_virtual_file.h"
#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_title_lines.h"
#include "platform/base/crypto.h"
#include "platform/base/work_meter.h"

namespace wf {

namespace {

// The 8 digits a name takes from the SHA-256 of the uid.
std::string uidHash(std::string_view uid) {
  // One step per byte hashed, so the meter shows when a long uid is hashed more than once.
  WorkMeter::report(uid.size());
  const Sha256Digest digest = sha256(uid);
  return hexLower(std::span(digest).first(4));
}

std::string fileNameWithHash(const Meeting& meeting, std::string_view hash, const TimeZone& timeZone) {
  // The date is taken from the meeting as it is; `timeZone` moves only the HHmm, so a start at
  // 08:30 UTC gives 0930 in Berlin and 0830 in UTC under the same date.
  std::string name = meeting.date;
  name += '-';
  name += hash;
  name += '-';
  name += formatMeetingDate(meeting.start, "HHmm", timeZone);
  name += ".md";
  return name;
}

}  // namespace

std::string MeetingSpace::fileName(const Meeting& meeting, const TimeZone& timeZone) {
  return fileNameWithHash(meeting, uidHash(*meeting.uid), timeZone);
}

std::string MeetingSpace::markdown(const Meeting& meeting, bool attendeesShown) {
  static const DateFormat utc = utcDateFormatter("yyyy-MM-dd'T'HH:mm:ss'Z'");
  std::string out = "---\n";
  out += "title: " + jsonQuoted(*meeting.title) + "\n";
  // wholeSeconds drops the fraction: 08:30:59.9 is written as 08:30:59Z.
  out += "start_utc: " + utc.format(wholeSeconds(meeting.start)) + "\n";
  out += "end_utc: " + utc.format(wholeSeconds(meeting.end)) + "\n";
  out += "location: " + jsonQuoted(*meeting.location) + "\n";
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

std::vector<MeetingSpace::File> MeetingSpace::files(const std::vector<Meeting>& meetings, const TimeZone& timeZone) {
  // Per uid text: the occurrences of a series share it.
  std::unordered_map<const std::string*, std::string> hashes;
  std::unordered_set<std::string> taken;
  std::vector<File> files;
  for (const Meeting& meeting : meetings) {
    // The key is the address of the uid text, so a look-up reads none of its characters; equal
    // texts at two addresses are hashed twice, with the same result.
    auto hash = hashes.find(&*meeting.uid);
    if (hash == hashes.end()) hash = hashes.emplace(&*meeting.uid, uidHash(*meeting.uid)).first;
    std::string name = fileNameWithHash(meeting, hash->second, timeZone);
    // One look-up among the names taken, however many there are.
    WorkMeter::report(1);
    // insert copies the name, which leaves it free to be moved into the file. The file points into
    // `meetings`, so that list must outlive it.
    if (taken.insert(name).second) files.push_back(File{.name = std::move(name), .meeting = &meeting});
  }
  return files;
}

std::vector<MCPItem> MeetingSpace::items(const std::vector<Meeting>& meetings, const TimeZone& timeZone) {
  std::vector<MCPItem> items;
  MeetingTitleLines titles;
  for (File& file : files(meetings, timeZone)) {
    items.push_back(MCPItem{.name = std::move(file.name), .title = titles.of(*file.meeting)});
  }
  return items;
}

std::optional<MCPFileRead> MeetingSpace::read(const std::vector<Meeting>& meetings, const TimeZone& timeZone,
                                              std::string_view name, const AttendeesShown& attendeesShown) {
  for (const File& file : files(meetings, timeZone)) {
    if (file.name == name) return MCPFileRead::content(markdown(*file.meeting, attendeesShown()));
  }
  return std::nullopt;
}

MCPSpaceSource MeetingSpace::source(Meetings meetings, AttendeesShown attendeesShown, CurrentTimeZone timeZone) {
  return MCPSpaceSource{
      .items = [meetings, timeZone]() -> MCPSourceResult<std::vector<MCPItem>> {
        // The list from meetings() is a temporary that lives until this return expression is done,
        // which covers the File pointers used within it.
        return items(*meetings(), timeZone());
      },
      .read = [meetings, attendeesShown = std::move(attendeesShown),
               timeZone](const std::string& name) -> MCPSourceResult<std::optional<MCPFileRead>> {
        return read(*meetings(), timeZone(), name, attendeesShown);
      },
      .create = {},
  };
}

}  // namespace wf
