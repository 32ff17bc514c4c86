#include "app/meetings/meeting_template.h"

#include <cmath>
#include <cstdio>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/note_front_matter.h"
#include "app/meetings/text_characters.h"
#include "platform/base/text.h"

namespace wf {

const std::string_view defaultTitlePattern = "{{date}} - {{title}}";

const std::string_view defaultMeetingTemplate =
    "---\n"
    "type: meeting\n"
    "calendar: {{calendar}}\n"
    "date: {{date}}\n"
    "start: {{start:HH:mm}}\n"
    "end: {{end:HH:mm}}\n"
    "attendees: [{{attendees}}]\n"
    "organizer: {{organizer}}\n"
    "meeting_uid: {{uid}}\n"
    "meeting_dedup_key: {{dedup_key}}\n"
    "tags: {{tags}}\n"
    "cssclasses: [tallyrow-note]\n"
    "---\n"
    "\n"
    "# {{title}}\n"
    "\n"
    "**When**: {{start:YYYY-MM-DD HH:mm}} \u2013 {{end:HH:mm}} ({{duration}} min)\n"
    "**Where**: {{location}}\n"
    "**Link**: {{meeting_url}}\n"
    "\n"
    "## Attendees\n"
    "{{attendees_list}}\n"
    "\n"
    "## Agenda\n"
    "\n"
    "\n"
    "## Notes\n"
    "\n"
    "\n"
    "## Action items\n"
    "\n";

namespace {

std::string joined(const std::vector<std::string>& items, std::string_view separator, std::string_view before = {},
                   std::string_view after = {}) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += before;
    out += items[i];
    out += after;
  }
  return out;
}

// Whole minutes, halves away from zero, never negative.
std::string durationMinutes(const Meeting& meeting) {
  const double minutes = meeting.end.timeIntervalSince(meeting.start) / 60.0;
  double rounded = std::trunc(minutes + std::copysign(0.49999999999999994, minutes));
  if (!(rounded > 0) || !std::isfinite(rounded)) rounded = 0;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  return buffer;
}

// Every line break (LF, CR, CR LF, VT, FF, NEL, U+2028, U+2029) as one space.
std::string onOneLine(std::string_view value) {
  const auto lines = splitLines(value);
  if (lines.size() == 1) return std::string(value);
  return join(lines, " ");
}

// Visits the placeholders that meetingTemplateTokenPattern() finds in the
// whole text, with the offset of the stretch each was found in. A
// placeholder holds no "}" before its closing braces, so each lies between
// a "}" (or the start) and the next "}}": the pattern runs only on those
// stretches that hold "{{", each stretch once. Searched whole, the text made
// the pattern look from every unclosed "{{name:" to the next "}", again and
// again.
template <class Visit>
void forEachPlaceholder(std::string_view text, Visit&& visit) {
  std::size_t from = 0;
  for (std::size_t close = text.find('}'); close != std::string_view::npos; close = text.find('}', from)) {
    if (close + 1 < text.size() && text[close + 1] == '}') {
      const std::string_view stretch = text.substr(from, close + 2 - from);
      if (stretch.find("{{") != std::string_view::npos) {
        meetingTemplateTokenPattern().forEachMatch(stretch, [&](const RegexMatchView& match) { visit(match, from); });
      }
    }
    from = close + 1;
  }
}

}  // namespace

const Regex& meetingTemplateTokenPattern() {
  static const Regex pattern("\\{\\{\\s*([a-zA-Z_][a-zA-Z0-9_]*)(?::([^}]+))?\\s*\\}\\}");
  return pattern;
}

std::string meetingTemplateValue(std::string_view name, std::optional<std::string_view> format,
                                 const Meeting& meeting, const std::vector<std::string>& tags,
                                 const TimeZone& timeZone) {
  if (name == "title") return *meeting.title;
  if (name == "date") return formatMeetingDate(meeting.start, "YYYY-MM-DD", timeZone);
  if (name == "start") return formatMeetingDate(meeting.start, format, timeZone);
  if (name == "end") return formatMeetingDate(meeting.end, format, timeZone);
  if (name == "duration") return durationMinutes(meeting);
  if (name == "location") return *meeting.location;
  if (name == "meeting_url") return *meeting.meetingURL;
  if (name == "description") return *meeting.description;
  if (name == "organizer") return *meeting.organizer;
  if (name == "calendar") return meeting.calendarName;
  if (name == "attendees") return joined(*meeting.attendees, ", ");
  if (name == "attendees_list") return joined(*meeting.attendees, "\n", "- ");
  if (name == "attendees_wikilinks") return joined(*meeting.attendees, ", ", "[[", "]]");
  if (name == "uid") return *meeting.uid;
  if (name == "dedup_key") return meeting.dedupKeyText();
  if (name == "tags") return "[" + joined(tags, ", ") + "]";
  return {};
}

std::string renderMeetingTemplate(std::string_view templateText, const Meeting& meeting,
                                  const std::vector<std::string>& tags, const TimeZone& timeZone) {
  const auto span = frontMatterSpan(templateText);
  const std::size_t frontMatterEnd = span.kind == FrontMatterSpan::Kind::closed     ? span.end
                                     : span.kind == FrontMatterSpan::Kind::unclosed ? templateText.size()
                                                                                    : 0;
  std::string out;
  std::size_t cursor = 0;
  forEachPlaceholder(templateText, [&](const RegexMatchView& match, std::size_t offset) {
    const std::size_t begin = offset + match.range().begin;
    out.append(templateText.substr(cursor, begin - cursor));
    auto value = meetingTemplateValue(*match.group(1), match.group(2), meeting, tags, timeZone);
    out += begin < frontMatterEnd ? onOneLine(value) : value;
    cursor = offset + match.range().end;
  });
  out.append(templateText.substr(cursor));
  return out;
}

std::string noteBodyWithoutFrontMatter(std::string_view text) {
  // The markers are whole characters: hyphens and a line feed that no
  // combining mark joins to what follows, and a line feed that is not the
  // end of a CR LF. Between two ASCII hyphens a character always ends.
  if (!startsWithCharacters(text, "---")) return std::string(text);
  for (std::size_t at = findCharacter(text, '\n', 3); at != std::string_view::npos;
       at = findCharacter(text, '\n', at + 1)) {
    if (!startsWithCharacters(text.substr(at + 1), "---")) continue;
    const std::size_t rest = text.find_first_not_of('\n', at + 4);
    return rest == std::string_view::npos ? std::string() : std::string(text.substr(rest));
  }
  return std::string(text);
}

}  // namespace wf
