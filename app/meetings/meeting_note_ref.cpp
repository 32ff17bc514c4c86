#include "app/meetings/meeting_note_ref.h"

#include <unicode/uchar.h>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_template.h"
#include "app/meetings/text_characters.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"

namespace wf {
namespace {

constexpr std::size_t maxNameBytes = 200;

bool replacedInNames(char32_t c) {
  switch (c) {
    case U'\\': case U'/': case U':': case U'*': case U'?': case U'"': case U'<': case U'>': case U'|':
      return true;
    default:
      // General category Control.
      return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
  }
}

enum class HiddenCharacters { dropped, kept };

std::string sanitized(std::string_view renderedTitle, HiddenCharacters hidden) {
  std::string replaced;
  replaced.reserve(renderedTitle.size());
  for (char32_t c : codePoints(renderedTitle)) {
    if (hidden == HiddenCharacters::dropped && isHiddenInNoteNames(c)) continue;
    appendUtf8(replaced, replacedInNames(c) ? U' ' : c);
  }

  std::string name = collapseWhiteSpace(replaced);
  std::size_t leading = 0;
  while (startsWithCharacters(std::string_view(name).substr(leading), ".") ||
         startsWithCharacters(std::string_view(name).substr(leading), " ")) {
    ++leading;
  }
  std::string_view rest = std::string_view(name).substr(leading);
  rest = graphemePrefixWithinBytes(rest, maxNameBytes);
  rest = trimSpacesAndTabs(rest);
  return rest.empty() ? std::string("Untitled meeting") : std::string(rest);
}

// The file name of a path, without ".md" and a final " (n)" copy suffix.
std::string noteStem(std::string_view url) {
  std::string_view name = url;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (endsWithCharacters(name, ".md")) name.remove_suffix(3);
  static const Regex copySuffix(" \\([0-9]{1,3}\\)$");
  std::string stem(name);
  if (auto match = copySuffix.firstMatch(stem)) stem.erase(match->range().begin, match->range().size());
  return stem;
}

}  // namespace

bool isHiddenInNoteNames(char32_t scalar) {
  if (scalar == 0x200C || scalar == 0x200D) return false;
  return u_charType(static_cast<UChar32>(scalar)) == U_FORMAT_CHAR &&
         !u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_PREPENDED_CONCATENATION_MARK);
}

std::string notedKey(std::string_view uid, std::string_view date) {
  std::string key(uid);
  key += '\n';
  key += date;
  return key;
}

std::string sanitizedNoteName(std::string_view renderedTitle) {
  return sanitized(renderedTitle, HiddenCharacters::dropped);
}

std::optional<std::string> formerNoteName(std::string_view renderedTitle) {
  bool hides = false;
  for (char32_t c : codePoints(renderedTitle)) hides = hides || isHiddenInNoteNames(c);
  if (!hides) return std::nullopt;
  std::string former = sanitized(renderedTitle, HiddenCharacters::kept);
  if (former == sanitized(renderedTitle, HiddenCharacters::dropped)) return std::nullopt;
  return former;
}

std::string normalizedForMatching(std::string_view text) { return lowercased(collapseWhiteSpace(nfc(text))); }

std::optional<MeetingNoteRef> matchMeetingNote(const std::vector<MeetingNoteRef>& refs, std::string_view uid,
                                               std::string_view date, std::string_view start,
                                               std::string_view title, std::string_view baseName,
                                               std::optional<std::string_view> formerBaseName) {
  for (const auto& ref : refs) {
    if (canonicallyEqual(ref.uid, uid) && canonicallyEqual(ref.date, date)) return ref;
  }
  const std::string wantedName = normalizedForMatching(baseName);
  std::optional<std::string> wantedFormerName;
  if (formerBaseName) wantedFormerName = normalizedForMatching(*formerBaseName);
  const std::string wantedTitle = normalizedForMatching(title);
  std::optional<MeetingNoteRef> found;
  int count = 0;
  for (const auto& ref : refs) {
    if (!canonicallyEqual(ref.date, date) || !canonicallyEqual(ref.start, start)) continue;
    const std::string stem = normalizedForMatching(noteStem(ref.url));
    const bool byName =
        canonicallyEqual(stem, wantedName) || (wantedFormerName && canonicallyEqual(stem, *wantedFormerName));
    const bool byHeading = ref.heading && canonicallyEqual(normalizedForMatching(*ref.heading), wantedTitle);
    if (byName || byHeading) {
      if (++count > 1) return std::nullopt;
      found = ref;
    }
  }
  return found;
}

std::set<std::string> notedMeetingKeys(const std::vector<Meeting>& meetings, const std::vector<MeetingNoteRef>& refs,
                                       std::string_view titlePattern, const std::vector<std::string>& tags,
                                       const TimeZone& timeZone) {
  std::set<std::string> refKeys;
  for (const auto& ref : refs) refKeys.insert(nfc(notedKey(ref.uid, ref.date)));

  std::set<std::string> noted;
  for (const auto& meeting : meetings) {
    const std::string key = notedKey(*meeting.uid, meeting.date);
    bool hasNote = refKeys.contains(nfc(key));
    if (!hasNote) {
      const auto start = formatMeetingDate(meeting.start, "HH:mm", timeZone);
      const auto title = renderMeetingTemplate(titlePattern, meeting, tags, timeZone);
      hasNote = matchMeetingNote(refs, *meeting.uid, meeting.date, start, *meeting.title, sanitizedNoteName(title),
                                 formerNoteName(title))
                    .has_value();
    }
    if (hasNote) noted.insert(key);
  }
  return noted;
}

}  // namespace wf
