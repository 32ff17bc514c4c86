/*
 * Writes a notebook entry as one compact JSON object and reads such an object back. Reading runs
 * in two phases: a loop takes members in whatever order they come, keeping values in locals or
 * directly in the entry, and the checks after it decide whether the whole is an entry. Broken JSON
 * ends the loop at once, while a bad id or source waits until the object has been passed, so the
 * reader can go on to what follows.
 */
#include "app/notebook/notebook_entry.h"

#include <cmath>

#include "app/notebook/note_time_label.h"
#include "platform/base/json_string.h"

namespace wf {

std::expected<void, EncodeError> NotebookEntry::encode(std::string& out) const {
  const double seconds = timestamp.secondsSinceReferenceDate;
  // Checked before the first append, so a refused entry leaves `out` as it was.
  if (!std::isfinite(seconds)) {
    // NaN is tested first because it compares false with 0 and would otherwise be named "inf".
    std::string name = std::isnan(seconds) ? "nan" : (seconds < 0 ? "-inf" : "inf");
    return std::unexpected(EncodeError{"timestamp", "Unable to encode the non-finite number " + name + " in JSON."});
  }
  out += R"({"id":")";
  out += id.string();
  out += R"(","text":)";
  appendJsonString(out, text);
  // Presence decides, not content: an empty comment is still written, as "".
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
  NotebookEntry entry;
  if (auto read = NotebookEntry::read(reader, entry); !read) return std::unexpected(read.error());
  return entry;
}

Decoded<void> NotebookEntry::read(JsonReader& reader, NotebookEntry& entry) {
  using Kind = JsonReader::Kind;
  using Member = JsonReader::Member;
  if (auto entered = reader.enterRecord(); !entered) return entered;

  // The id is read as it stands in the text; a member given again counts
  // with its last value.
  std::string idScratch;
  // Stays empty when the text is no UUID. Each repeat overwrites it, so a bad id followed by a
  // good one is accepted, and the reverse is refused.
  std::optional<Uuid> id;
  double seconds = 0;
  bool highlighted = false;
  Decoded<void> source;
  Member idMember, textMember, commentMember, timestampMember, highlightMember, sourceMember;
  for (;;) {
    auto key = reader.nextKey();
    if (!key) return std::unexpected(key.error());
    if (!*key) break;
    const std::string_view name = **key;
    Decoded<void> member;
    if (name == "id") {
      member = reader.readMember(idMember, Kind::string, [&]() -> Decoded<void> {
        auto text = reader.readStringView(idScratch);
        if (!text) return std::unexpected(text.error());
        id = Uuid::parse(*text);
        return {};
      });
    } else if (name == "text") {
      member = reader.readMember(textMember, Kind::string, [&] { return reader.readString(entry.text); });
    } else if (name == "userComment") {
      member = reader.readMember(commentMember, Kind::string, [&] {
        // A string already there is reused for its storage, so the old comment remains until the
        // check after the loop drops it.
        return reader.readString(entry.userComment ? *entry.userComment : entry.userComment.emplace());
      });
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
        source = NoteSource::read(reader, entry.source ? *entry.source : entry.source.emplace());
        // Only broken JSON stops the loop here; any other fault stays in `source` until the object
        // is read whole.
        if (reader.failed()) return source;
        return {};
      });
    } else {
      // The value must still be consumed, or the next key would be looked for inside it.
      member = reader.skipValue();
    }
    if (!member) return member;
  }

  // Checked in the order of the fields, once the object is read whole.
  if (auto ok = JsonReader::required(idMember, "id", Kind::string, "String"); !ok) return ok;
  if (!id)
    return std::unexpected(
        DecodeError::dataCorrupted("Attempted to decode UUID from invalid UUID string.").under("id"));
  entry.id = *id;
  if (auto ok = JsonReader::required(textMember, "text", Kind::string, "String"); !ok) return ok;
  auto hasComment = JsonReader::optional(commentMember, "userComment", Kind::string, "String");
  if (!hasComment) return std::unexpected(hasComment.error());
  // Clears what a reused entry or an earlier repeat left behind when the member is missing or
  // null.
  if (!*hasComment) entry.userComment.reset();
  if (auto ok = JsonReader::required(timestampMember, "timestamp", Kind::number, "Double"); !ok) return ok;
  entry.timestamp = Date{seconds};
  auto hasHighlight = JsonReader::optional(highlightMember, "isHighlighted", Kind::boolean, "Bool");
  if (!hasHighlight) return std::unexpected(hasHighlight.error());
  // Both are needed: for true followed by a repeated null, `highlighted` is still true but the
  // member counts as absent, giving false.
  entry.isHighlighted = *hasHighlight && highlighted;
  auto hasSource = JsonReader::optional(sourceMember, "source", Kind::object, "Dictionary");
  if (!hasSource) return std::unexpected(hasSource.error());
  // Absence is tested before the stored error, so a malformed source followed by a null one is no
  // failure.
  if (!*hasSource) {
    entry.source.reset();
  } else if (!source) {
    return std::unexpected(std::move(source).error().under("source"));
  }
  return {};
}

std::string NotebookEntry::timeLabel(Date now, const Calendar& calendar, const Locale& locale) const {
  return noteTimeLabel(timestamp, now, calendar, locale);
}

}  // namespace wf
