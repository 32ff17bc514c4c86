#include "app/notebook/note_source.h"

#include "platform/base/json.h"

namespace wf {

OrderedJson NoteSource::encoded() const {
  OrderedJson object = OrderedJson::object();
  object["appName"] = appName;
  if (bundleIdentifier) object["bundleIdentifier"] = *bundleIdentifier;
  if (url) object["url"] = *url;
  return object;
}

Decoded<NoteSource> NoteSource::decode(const Json& value) {
  if (auto object = decodeObject(value); !object) return propagate(object);
  auto appName = requiredMember(value, "appName", decodeString);
  if (!appName) return propagate(appName);
  auto bundleIdentifier = optionalMember(value, "bundleIdentifier", decodeString);
  if (!bundleIdentifier) return propagate(bundleIdentifier);
  auto url = optionalMember(value, "url", decodeString);
  if (!url) return propagate(url);
  return NoteSource{std::move(*appName), std::move(*bundleIdentifier), std::move(*url)};
}

}  // namespace wf
