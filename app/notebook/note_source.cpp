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
  using Kind = JsonReader::Kind;
  auto kind = reader.peek();
  if (!kind) return propagate(kind);
  if (*kind != Kind::object) {
    if (auto skipped = reader.skipValue(); !skipped) return std::unexpected(skipped.error());
    return std::unexpected(JsonReader::mismatch(*kind, "Dictionary"));
  }
  if (auto entered = reader.enterObject(); !entered) return std::unexpected(entered.error());
  NoteSource source;
  std::string bundleIdentifier;
  std::string url;
  JsonReader::Member appNameMember, bundleMember, urlMember;
  for (;;) {
    auto key = reader.nextKey();
    if (!key) return propagate(key);
    if (!*key) break;
    const std::string_view name = **key;
    auto readInto = [&](JsonReader::Member& member, std::string& value) {
      return reader.readMember(member, Kind::string, [&] { return reader.readString(value); });
    };
    Decoded<void> member = name == "appName"            ? readInto(appNameMember, source.appName)
                           : name == "bundleIdentifier" ? readInto(bundleMember, bundleIdentifier)
                           : name == "url"              ? readInto(urlMember, url)
                                                        : reader.skipValue();
    if (!member) return std::unexpected(member.error());
  }
  if (auto ok = JsonReader::required(appNameMember, "appName", Kind::string, "String"); !ok)
    return std::unexpected(ok.error());
  auto hasBundle = JsonReader::optional(bundleMember, "bundleIdentifier", Kind::string, "String");
  if (!hasBundle) return propagate(hasBundle);
  if (*hasBundle) source.bundleIdentifier = std::move(bundleIdentifier);
  auto hasURL = JsonReader::optional(urlMember, "url", Kind::string, "String");
  if (!hasURL) return propagate(hasURL);
  if (*hasURL) source.url = std::move(url);
  return source;
}

}  // namespace wf
