#pragma once
// One saved text of the research notebook. Two entries are the same note
// when their ids are equal; the record deliberately has no field-wise
// equality (the notebook file may even hold two copies of one id).
#include <expected>
#include <optional>
#include <string>

#include "app/notebook/note_source.h"
#include "platform/base/calendar.h"
#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
#include "platform/base/json_reader.h"
#include "platform/base/locale.h"
#include "platform/base/uuid.h"

namespace wf {

struct NotebookEntry {
  Uuid id;
  std::string text;
  std::optional<std::string> userComment;
  Date timestamp;
  bool isHighlighted = false;
  std::optional<NoteSource> source;

  // Appends the entry's object as the notebook file holds it: compact,
  // members in declaration order, "isHighlighted" always written, the
  // optionals only when present, the id in upper case. Fails only for a
  // timestamp that is not finite, which JSON cannot hold.
  std::expected<void, EncodeError> encode(std::string& out) const;
  // Reads the entry object the reader stands at. Strict: "id" (a UUID text
  // in either case), "text" and a numeric "timestamp" are required;
  // "isHighlighted", "userComment" and "source" may be missing or null;
  // unknown members are ignored; of a repeated member the last counts. The
  // whole value is passed even when it is no entry, so reading goes on
  // after it, unless the text is no JSON at all (reader.failed()).
  static Decoded<NotebookEntry> read(JsonReader& reader);
  // The same into `entry`, whose texts keep their storage for the new ones
  // (a reader of many entries that keeps few reuses one); on failure what
  // `entry` holds is unspecified.
  static Decoded<void> read(JsonReader& reader, NotebookEntry& entry);

  // The short label the menu shows beside a note: "09:05" for a time today,
  // "Yesterday" for the day before, else the locale's day and short month
  // ("Mar 14"), all in `calendar` and its time zone.
  std::string timeLabel(Date now, const Calendar& calendar, const Locale& locale = Locale::current()) const;
};

}  // namespace wf
