#include "app/notebook/notebook_entry.h"

#include <cmath>

#include "app/notebook/note_time_label.h"
#include "platform/base/json_string.h"

namespace wf {

std::expected<void, EncodeError> NotebookEntry::encode(std::string& out) const {
  const double seconds = timestamp.secondsSinceReferenceDate;
  if (!std::isfinite(seconds)) {
    std::string name = std::isnan(seconds) ? "nan" : (seconds < 0 ? "-inf" : "inf");
    return std::unexpected(EncodeError{"timestamp", "Unable to encode the non-finite number " + name + " in JSON."});
  }
  out += R"({"id":")";
  out += id.string();
  out += R"(","text":)";
  appendJsonString(out, text);
  if (userComment) {
    out += R"(,"userComment":)";
    appendJsonString(out, *userComment);
  }
  out += R"(,"timestamp":)";
  appendJsonNumber(out, seconds);
  out += isHighlighted ? R"(,"isHighlighted":true)" : R"(,"isHighlighted":false)";
  if (source) {
    out += R"(,"source":)";
    source->encode(out);
  }
  out += '}';
  return {};
}

Decoded<NotebookEntry> NotebookEntry::read(JsonReader& reader) {
  using Kind = JsonReader::Kind;
  using Member = JsonReader::Member;
  auto kind = reader.peek();
  if (!kind) return propagate(kind);
  if (*kind != Kind::object) {
    if (auto skipped = reader.skipValue(); !skipped) return std::unexpected(skipped.error());
    return std::unexpected(JsonReader::mismatch(*kind, "Dictionary"));
  }
  if (auto entered = reader.enterObject(); !entered) return std::unexpected(entered.error());

  NotebookEntry entry;
  std::string idText;
  std::string comment;
  double seconds = 0;
  bool highlighted = false;
  std::optional<Decoded<NoteSource>> source;
  Member idMember, textMember, commentMember, timestampMember, highlightMember, sourceMember;
  for (;;) {
    auto key = reader.nextKey();
    if (!key) return propagate(key);
    if (!*key) break;
    const std::string_view name = **key;
    auto readString = [&](Member& member, std::string& value) {
      return reader.readMember(member, Kind::string, [&] { return reader.readString(value); });
    };
    Decoded<void> member;
    if (name == "id") {
      member = readString(idMember, idText);
    } else if (name == "text") {
      member = readString(textMember, entry.text);
    } else if (name == "userComment") {
      member = readString(commentMember, comment);
    } else if (name == "timestamp") {
      member = reader.readMember(timestampMember, Kind::number, [&]() -> Decoded<void> {
        auto number = reader.readNumber();
        if (!number) return std::unexpected(number.error());
        seconds = *number;
        return {};
      });
    } else if (name == "isHighlighted") {
      member = reader.readMember(highlightMember, Kind::boolean, [&]() -> Decoded<void> {
        auto value = reader.readBoolean();
        if (!value) return std::unexpected(value.error());
        highlighted = *value;
        return {};
      });
    } else if (name == "source") {
      member = reader.readMember(sourceMember, Kind::object, [&]() -> Decoded<void> {
        source = NoteSource::read(reader);
        if (reader.failed()) return std::unexpected(source->error());
        return {};
      });
    } else {
      member = reader.skipValue();
    }
    if (!member) return std::unexpected(member.error());
  }

  // Checked in the order of the fields, once the object is read whole.
  if (auto ok = JsonReader::required(idMember, "id", Kind::string, "String"); !ok)
    return std::unexpected(ok.error());
  auto id = Uuid::parse(idText);
  if (!id)
    return std::unexpected(
        DecodeError::dataCorrupted("Attempted to decode UUID from invalid UUID string.").under("id"));
  entry.id = *id;
  if (auto ok = JsonReader::required(textMember, "text", Kind::string, "String"); !ok)
    return std::unexpected(ok.error());
  auto hasComment = JsonReader::optional(commentMember, "userComment", Kind::string, "String");
  if (!hasComment) return propagate(hasComment);
  if (*hasComment) entry.userComment = std::move(comment);
  if (auto ok = JsonReader::required(timestampMember, "timestamp", Kind::number, "Double"); !ok)
    return std::unexpected(ok.error());
  entry.timestamp = Date{seconds};
  auto hasHighlight = JsonReader::optional(highlightMember, "isHighlighted", Kind::boolean, "Bool");
  if (!hasHighlight) return propagate(hasHighlight);
  entry.isHighlighted = *hasHighlight && highlighted;
  auto hasSource = JsonReader::optional(sourceMember, "source", Kind::object, "Dictionary");
  if (!hasSource) return propagate(hasSource);
  if (*hasSource) {
    if (!*source) return std::unexpected(std::move(*source).error().under("source"));
    entry.source = std::move(**source);
  }
  return entry;
}

std::string NotebookEntry::timeLabel(Date now, const Calendar& calendar, const Locale& locale) const {
  return noteTimeLabel(timestamp, now, calendar, locale);
}

}  // namespace wf
