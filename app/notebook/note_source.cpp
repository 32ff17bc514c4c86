/*
 * Writes a note's source as a compact JSON object and reads it back member by member from a
 * streaming reader. Reading fills the caller's object in place, so whatever an earlier read left
 * there has to be overwritten or cleared before it returns.
 */
#include "app/notebook/note_source.h"

#include "platform/base/json_string.h"

namespace wf {

void NoteSource::encode(std::string& out) const {
  out += R"({"appName":)";
  appendJsonString(out, appName);
  if (bundleIdentifier) {
    out += R"(,"bundleIdentifier":)";
    appendJsonString(out, *bundleIdentifier);
  }
  if (url) {
    out += R"(,"url":)";
    appendJsonString(out, *url);
  }
  out += '}';
}

Decoded<NoteSource> NoteSource::read(JsonReader& reader) {
  NoteSource source;
  if (auto read = NoteSource::read(reader, source); !read) return std::unexpected(read.error());
  return source;
}

Decoded<void> NoteSource::read(JsonReader& reader, NoteSource& source) {
  using Kind = JsonReader::Kind;
  if (auto entered = reader.enterRecord(); !entered) return entered;
  JsonReader::Member appNameMember, bundleMember, urlMember;
  // Gives the string to read into, keeping the storage of one already there. It creates the string
  // before the value is known, so a null member leaves one behind until the reset below.
  auto into = [](std::optional<std::string>& optional) -> std::string& {
    return optional ? *optional : optional.emplace();
  };
  for (;;) {
    auto key = reader.nextKey();
    if (!key) return std::unexpected(key.error());
    // An error is the outer failure; an empty key inside a success is the end of the object.
    if (!*key) break;
    const std::string_view name = **key;
    auto readInto = [&](JsonReader::Member& member, std::string& value) {
      return reader.readMember(member, Kind::string, [&] { return reader.readString(value); });
    };
    Decoded<void> member = name == "appName"            ? readInto(appNameMember, source.appName)
                           : name == "bundleIdentifier" ? readInto(bundleMember, into(source.bundleIdentifier))
                           : name == "url"              ? readInto(urlMember, into(source.url))
                                                        : reader.skipValue();
    if (!member) return member;
  }
  // Members may come in any order, so presence is judged only after the loop.
  if (auto ok = JsonReader::required(appNameMember, "appName", Kind::string, "String"); !ok) return ok;
  auto hasBundle = JsonReader::optional(bundleMember, "bundleIdentifier", Kind::string, "String");
  if (!hasBundle) return std::unexpected(hasBundle.error());
  // Clears text made by into() for a null, or left from an earlier read.
  if (!*hasBundle) source.bundleIdentifier.reset();
  auto hasURL = JsonReader::optional(urlMember, "url", Kind::string, "String");
  if (!hasURL) return std::unexpected(hasURL.error());
  if (!*hasURL) source.url.reset();
  return {};
}

}  // namespace wf
