#pragma once
// One saved text of the research notebook. Two entries are the same note
// when their ids are equal; the record deliberately has no field-wise
// equality (the notebook file may even hold two copies of one id).
#include <optional>
#include <string>

#include "app/notebook/note_source.h"
#include "platform/base/calendar.h"
#include "platform/base/date.h"
#include "platform/base/json_fwd.h"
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

  // The entry's object in the notebook file: "isHighlighted" always written,
  // the optionals only when present, the id in upper case.
  OrderedJson encoded() const;
  // Strict: "id" (a UUID text in either case), "text" and a finite numeric
  // "timestamp" are required; "isHighlighted", "userComment" and "source"
  // may be missing or null. Unknown members are ignored.
  static Decoded<NotebookEntry> decode(const Json& value);

  // The short label the menu shows beside a note: "09:05" for a time today,
  // "Yesterday" for the day before, else the locale's day and short month
  // ("Mar 14"), all in `calendar` and its time zone.
  std::string timeLabel(Date now, const Calendar& calendar, const Locale& locale = Locale::current()) const;
};

}  // namespace wf
