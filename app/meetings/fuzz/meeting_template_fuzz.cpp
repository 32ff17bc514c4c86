// The note template renderer and the note readers against arbitrary input.
//
// Input: a template, then optionally a NUL byte and the meeting's fields
// separated by 0x01 (title, uid, organizer, attendees, location,
// description, calendar name, tags; attendees and tags split at 0x02), then
// a last field whose bytes choose the zone, the start and the duration.
//
// Beyond not crashing: a template without placeholders renders to itself;
// a rendered default note always has exactly the default front matter's
// keys, with the meeting's own identifier and date, whatever the fields
// hold; note names are always usable file names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_note_ref.h"
#include "app/meetings/meeting_template.h"
#include "app/meetings/note_front_matter.h"
#include "platform/base/text.h"

namespace {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    auto end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void readNote(std::string_view text) {
  (void)wf::noteFrontMatter(text);
  (void)wf::noteHeading(text);
  (void)wf::frontMatterSpan(text);
  (void)wf::noteBodyWithoutFrontMatter(text);
}

void checkName(std::string_view title) {
  const auto name = wf::sanitizedNoteName(title);
  check(!name.empty() && name.size() <= 200 && wf::isValidUtf8(name));
  check(name.find_first_of("\\/:*?\"<>|") == std::string::npos);
  check(name.front() != '.' && name.front() != ' ');
  for (char32_t c : wf::codePoints(name)) check(!wf::isHiddenInNoteNames(c));
  if (auto former = wf::formerNoteName(title)) check(*former != name);
  (void)wf::normalizedForMatching(title);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = wf::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto nul = input.find('\0');
  const std::string templateText = input.substr(0, nul);
  const auto fields = nul == std::string::npos ? std::vector<std::string>{} : split(input.substr(nul + 1), '\x01');
  const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };

  static const std::array<wf::TimeZone, 6> zones = {
      wf::TimeZone::utc(),
      *wf::TimeZone::named("Europe/London"),
      *wf::TimeZone::named("America/St_Johns"),
      *wf::TimeZone::named("Pacific/Chatham"),
      *wf::TimeZone::named("Africa/Monrovia"),
      *wf::TimeZone::named("GMT-00:00:30"),
  };
  const std::string timing = field(8);
  const auto byte = [&](std::size_t i) { return i < timing.size() ? static_cast<unsigned char>(timing[i]) : 0u; };
  const wf::TimeZone& zone = zones[byte(0) % zones.size()];

  wf::Meeting meeting;
  meeting.title = field(0);
  meeting.uid = field(1);
  meeting.organizer = field(2);
  if (!field(3).empty()) meeting.attendees = split(field(3), '\x02');
  meeting.location = field(4);
  meeting.description = field(5);
  meeting.calendarName = field(6);
  meeting.calendarID = "cal";
  // Within about a century either side of 2025, to the second.
  const double offset = (static_cast<double>(byte(1) << 16 | byte(2) << 8 | byte(3)) - 8388608.0) * 400.0 + byte(4);
  meeting.start = wf::Date{773000000.0 + offset};
  meeting.end = meeting.start.adding((static_cast<double>(byte(5) << 8 | byte(6)) - 32768.0) * 7.5);
  meeting.date = wf::formatMeetingDate(meeting.start, "YYYY-MM-DD", zone);
  meeting.dedupKey = wf::dedupKeyOf(meeting.calendarID, *meeting.uid, meeting.date);
  const auto tags = field(7).empty() ? std::vector<std::string>{} : split(field(7), '\x02');

  const auto rendered = wf::renderMeetingTemplate(templateText, meeting, tags, zone);
  if (templateText.find("{{") == std::string::npos) check(rendered == templateText);
  readNote(templateText);
  readNote(rendered);
  checkName(templateText);
  checkName(rendered);

  // No field can add, remove or end a line of the default front matter.
  const auto note = wf::renderMeetingTemplate(wf::defaultMeetingTemplate, meeting, tags, zone);
  const auto frontMatter = wf::noteFrontMatter(note);
  std::set<std::string> keys;
  for (const auto& [key, value] : frontMatter) keys.insert(key);
  check(keys == std::set<std::string>{"attendees", "calendar", "cssclasses", "date", "end", "meeting_dedup_key",
                                      "meeting_uid", "organizer", "start", "tags", "type"});
  const auto alone = wf::noteFrontMatter("---\nmeeting_uid: " + wf::join(wf::splitLines(*meeting.uid), " ") + "\n---");
  check(frontMatter.at("meeting_uid") == alone.at("meeting_uid"));
  check(frontMatter.at("date") == meeting.date);
  return 0;
}
