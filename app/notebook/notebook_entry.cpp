#include "app/notebook/notebook_entry.h"

#include <cmath>

#include "app/notebook/note_time_label.h"
#include "platform/base/json.h"

namespace wf {

OrderedJson NotebookEntry::encoded() const {
  OrderedJson object = OrderedJson::object();
  object["id"] = id.string();
  object["text"] = text;
  if (userComment) object["userComment"] = *userComment;
  object["timestamp"] = timestamp.secondsSinceReferenceDate;
  object["isHighlighted"] = isHighlighted;
  if (source) object["source"] = source->encoded();
  return object;
}

namespace {

// A timestamp that JSON can carry back: infinities cannot be written again,
// so accepting one would make every later save of the notebook fail.
Decoded<Date> decodeTimestamp(const Json& value) {
  auto date = decodeDate(value);
  if (date && !std::isfinite(date->secondsSinceReferenceDate)) {
    return std::unexpected(DecodeError::dataCorrupted("The timestamp is not a finite number."));
  }
  return date;
}

}  // namespace

Decoded<NotebookEntry> NotebookEntry::decode(const Json& value) {
  if (auto object = decodeObject(value); !object) return propagate(object);
  NotebookEntry entry;
  auto id = requiredMember(value, "id", decodeUuid);
  if (!id) return propagate(id);
  entry.id = *id;
  auto text = requiredMember(value, "text", decodeString);
  if (!text) return propagate(text);
  entry.text = std::move(*text);
  auto comment = optionalMember(value, "userComment", decodeString);
  if (!comment) return propagate(comment);
  entry.userComment = std::move(*comment);
  auto timestamp = requiredMember(value, "timestamp", decodeTimestamp);
  if (!timestamp) return propagate(timestamp);
  entry.timestamp = *timestamp;
  auto highlighted = optionalMember(value, "isHighlighted", decodeBool);
  if (!highlighted) return propagate(highlighted);
  entry.isHighlighted = highlighted->value_or(false);
  auto source = optionalMember(value, "source", NoteSource::decode);
  if (!source) return propagate(source);
  entry.source = std::move(*source);
  return entry;
}

std::string NotebookEntry::timeLabel(Date now, const Calendar& calendar, const Locale& locale) const {
  return noteTimeLabel(timestamp, now, calendar, locale);
}

}  // namespace wf
