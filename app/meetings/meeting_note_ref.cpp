#include "app/meetings/meeting_note_ref.h"

#include <unicode/uchar.h>

#include <map>
#include <unordered_map>
#include <utility>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_template.h"
#include "app/meetings/text_characters.h"
#include "platform/base/regex.h"
#include "platform/base/text.h"
#include "platform/base/work_meter.h"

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
  WorkMeter::report(renderedTitle.size());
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

// What the second rule compares a note with, normalised for matching: the
// base name (and the former one) and the title.
struct WantedNote {
  std::string_view name;
  std::optional<std::string_view> formerName;
  std::string_view title;
};

// What the second rule compares of a note, normalised for matching.
struct NoteKeys {
  std::string stem;
  std::optional<std::string> heading;
};

NoteKeys noteKeys(const MeetingNoteRef& ref) {
  NoteKeys keys{.stem = normalizedForMatching(noteStem(ref.url)), .heading = std::nullopt};
  if (ref.heading) keys.heading = normalizedForMatching(*ref.heading);
  return keys;
}

bool matchesByNameOrHeading(const NoteKeys& note, const WantedNote& wanted) {
  const bool byName = canonicallyEqual(note.stem, wanted.name) ||
                      (wanted.formerName && canonicallyEqual(note.stem, *wanted.formerName));
  return byName || (note.heading && canonicallyEqual(*note.heading, wanted.title));
}

// The notes of one listing, indexed for checking many meetings against
// them: by uid and date, and by date and start for the second rule. What
// the second rule compares of a note is worked out when a meeting first
// needs it. Ordered, not hashed: the texts are what files in the folder
// say.
class NoteIndex {
 public:
  explicit NoteIndex(const std::vector<MeetingNoteRef>& refs) : refs_(refs), keys_(refs.size()) {
    for (std::size_t i = 0; i < refs.size(); ++i) {
      identities_.insert(nfc(notedKey(refs[i].uid, refs[i].date)));
      const std::string date = nfc(refs[i].date);
      dates_.insert(date);
      byMoment_[notedKey(date, nfc(refs[i].start))].push_back(i);
    }
  }

  // A note has this uid and date: the first rule. (The texts hold no line
  // feed of their own where a note's do not, and NFC keeps the line feed
  // that joins them, so this is the rule's canonical comparison of both.)
  bool hasIdentity(std::string_view uid, std::string_view date) const {
    return identities_.contains(nfc(notedKey(uid, date)));
  }
  bool hasDate(std::string_view date) const { return dates_.contains(nfc(date)); }

  // The notes with this date and start, in listing order.
  const std::vector<std::size_t>* atMoment(std::string_view date, std::string_view start) const {
    auto found = byMoment_.find(notedKey(nfc(date), nfc(start)));
    return found == byMoment_.end() ? nullptr : &found->second;
  }

  const NoteKeys& keys(std::size_t index) {
    if (!keys_[index]) keys_[index] = noteKeys(refs_[index]);
    return *keys_[index];
  }

 private:
  const std::vector<MeetingNoteRef>& refs_;
  std::vector<std::optional<NoteKeys>> keys_;
  std::set<std::string> identities_;
  std::set<std::string> dates_;
  std::map<std::string, std::vector<std::size_t>> byMoment_;
};

// Of `candidates`, the one note the second rule matches; none when none or
// several do.
template <class Candidates, class KeysOf>
std::optional<std::size_t> soleMatch(const Candidates& candidates, KeysOf&& keysOf, const WantedNote& wanted) {
  std::optional<std::size_t> found;
  for (std::size_t index : candidates) {
    if (!matchesByNameOrHeading(keysOf(index), wanted)) continue;
    if (found) return std::nullopt;
    found = index;
  }
  return found;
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

std::string normalizedForMatching(std::string_view text) {
  WorkMeter::report(text.size());
  return lowercased(collapseWhiteSpace(nfc(text)));
}

std::optional<MeetingNoteRef> matchMeetingNote(const std::vector<MeetingNoteRef>& refs, std::string_view uid,
                                               std::string_view date, std::string_view start,
                                               std::string_view title, std::string_view baseName,
                                               std::optional<std::string_view> formerBaseName) {
  for (const auto& ref : refs) {
    if (canonicallyEqual(ref.uid, uid) && canonicallyEqual(ref.date, date)) return ref;
  }
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (canonicallyEqual(refs[i].date, date) && canonicallyEqual(refs[i].start, start)) candidates.push_back(i);
  }
  if (candidates.empty()) return std::nullopt;
  const std::string name = normalizedForMatching(baseName);
  std::optional<std::string> formerName;
  if (formerBaseName) formerName = normalizedForMatching(*formerBaseName);
  const std::string normalizedTitle = normalizedForMatching(title);
  const WantedNote wanted{.name = name, .formerName = formerName, .title = normalizedTitle};
  auto found = soleMatch(candidates, [&](std::size_t index) { return noteKeys(refs[index]); }, wanted);
  if (!found) return std::nullopt;
  return refs[*found];
}

std::set<std::string> notedMeetingKeys(const std::vector<Meeting>& meetings, const std::vector<MeetingNoteRef>& refs,
                                       std::string_view titlePattern, const std::vector<std::string>& tags,
                                       const TimeZone& timeZone) {
  NoteIndex notes(refs);
  // Whether a note has the uid and date, per uid text and day: the
  // occurrences of a series share their uid, however long it is.
  struct Day {
    bool byIdentity = false;
    bool noted = false;
  };
  std::map<std::pair<const std::string*, std::string>, Day> days;
  // The normalised title, per title text.
  std::unordered_map<const std::string*, std::string> titles;
  // The normalised base names, per rendered title pattern: the occurrences
  // of one day render the same text under most patterns.
  std::map<std::string, std::pair<std::string, std::optional<std::string>>> names;

  std::set<std::string> noted;
  for (const auto& meeting : meetings) {
    Day& day = [&]() -> Day& {
      auto [found, isNew] = days.try_emplace({&*meeting.uid, meeting.date});
      if (isNew) found->second.byIdentity = notes.hasIdentity(*meeting.uid, meeting.date);
      return found->second;
    }();
    if (day.noted) continue;
    bool hasNote = day.byIdentity;
    // The second rule needs a note of the meeting's day and minute.
    if (!hasNote && notes.hasDate(meeting.date)) {
      const auto start = formatMeetingDate(meeting.start, "HH:mm", timeZone);
      if (const auto* candidates = notes.atMoment(meeting.date, start)) {
        std::string rendered = renderMeetingTemplate(titlePattern, meeting, tags, timeZone);
        auto named = names.find(rendered);
        if (named == names.end()) {
          std::optional<std::string> former = formerNoteName(rendered);
          if (former) former = normalizedForMatching(*former);
          std::pair<std::string, std::optional<std::string>> normalized{
              normalizedForMatching(sanitizedNoteName(rendered)), std::move(former)};
          named = names.emplace(std::move(rendered), std::move(normalized)).first;
        }
        auto title = titles.find(&*meeting.title);
        if (title == titles.end()) title = titles.emplace(&*meeting.title, normalizedForMatching(*meeting.title)).first;
        const WantedNote wanted{.name = named->second.first, .formerName = named->second.second,
                                .title = title->second};
        hasNote = soleMatch(*candidates, [&](std::size_t index) -> const NoteKeys& { return notes.keys(index); },
                            wanted)
                      .has_value();
      }
    }
    if (hasNote) {
      noted.insert(notedKey(*meeting.uid, meeting.date));
      day.noted = true;
    }
  }
  return noted;
}

}  // namespace wf
