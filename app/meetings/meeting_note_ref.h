#pragma once
// Notes of the notes folder that belong to a meeting, and the rules that
// tie a meeting to its note: by the identifier and date in the note's front
// matter, else, for one note only, by date, start time and either the file
// name or the heading.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting.h"
#include "platform/base/time_zone.h"

namespace wf {

// One note found in the folder.
struct MeetingNoteRef {
  // The front matter's meeting_uid and date, never empty.
  std::string uid;
  std::string date;
  // The front matter's start ("HH:mm"), "" when absent.
  std::string start;
  // The first level-one heading after the front matter.
  std::optional<std::string> heading;
  // The note's path: the listed folder's path with the file name appended.
  std::string url;
  friend bool operator==(const MeetingNoteRef&, const MeetingNoteRef&) = default;
};

// How a meeting is remembered as having a note: uid, a line feed, date.
std::string notedKey(std::string_view uid, std::string_view date);

// A file base name for a rendered title: path and shell-hostile characters
// and controls become spaces, the format characters that hide what a name
// is are dropped (isHiddenInNoteNames), white space collapses, leading dots
// and spaces go, the name is cut to whole characters within 200 bytes of
// UTF-8, and an empty result is "Untitled meeting".
std::string sanitizedNoteName(std::string_view renderedTitle);

// Format characters (general category Cf) that draw nothing and change how
// a name reads: the bidirectional marks, embeddings, overrides and isolates
// (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), which reorder
// what follows them (a title of U+202E and "gnp.exe" shows as "exe.png"),
// the zero-width and invisible ones (U+00AD, U+180E, U+200B, U+2060-U+2064,
// U+206A-U+206F, U+FEFF, U+FFF9-U+FFFB, the tag characters U+E0001 and
// U+E0020-U+E007F, and the format controls of Egyptian hieroglyphs,
// shorthand and musical notation). Every other Cf stays, as it is part of
// what a person reads: the joiners U+200C and U+200D, which spell Persian
// and Indic words and join emoji, and the signs that draw over the digits
// after them (Prepended_Concatenation_Mark, such as U+0600).
bool isHiddenInNoteNames(char32_t scalar);

// The name sanitizedNoteName gave this title before it dropped the hidden
// format characters, under which an earlier note of the meeting may lie;
// none when that is no other name.
std::optional<std::string> formerNoteName(std::string_view renderedTitle);

// NFC, white space collapsed to single spaces, lower-cased (root locale).
std::string normalizedForMatching(std::string_view text);

// The first ref with this uid and date; else the one ref (when exactly one)
// with this date and start whose file name, without ".md" and a " (n)"
// suffix of one to three digits, or whose heading, normalised, equals the
// normalised base name (or former base name, see formerNoteName) or title.
// Texts compare canonically.
std::optional<MeetingNoteRef> matchMeetingNote(const std::vector<MeetingNoteRef>& refs, std::string_view uid,
                                               std::string_view date, std::string_view start,
                                               std::string_view title, std::string_view baseName,
                                               std::optional<std::string_view> formerBaseName = std::nullopt);

// The noted keys of the meetings that have a note among `refs`, matched as
// opening a note would match them (title pattern rendered with `tags` in
// `timeZone`, start as "HH:mm"). What a series' occurrences share is looked
// at once per series and day (its uid), or once per series (its title);
// the title pattern is rendered only for a meeting that a note of its day
// and minute could match by name.
std::set<std::string> notedMeetingKeys(const std::vector<Meeting>& meetings, const std::vector<MeetingNoteRef>& refs,
                                       std::string_view titlePattern, const std::vector<std::string>& tags,
                                       const TimeZone& timeZone);

}  // namespace wf
