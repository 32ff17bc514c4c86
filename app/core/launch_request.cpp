/*
 * Turns a launch's arguments into a request, and a request into JSON bytes and back.
 */
#include "app/core/launch_request.h"

#include "app/core/app_route.h"
#include "platform/base/json.h"

namespace wf {

std::string LaunchRequest::encode() const {
  Json object = Json::object();
  if (address) object["address"] = *address;
  // When dumping yields no value, the bytes still decode, as a request without an address.
  return dumpSorted(object).value_or("{}");
}

std::optional<LaunchRequest> LaunchRequest::decode(std::string_view bytes) {
  auto parsed = parseJson(bytes);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  LaunchRequest request;
  // A missing address is fine, but {"address":3} refuses the whole object; other members are
  // ignored.
  if (auto member = parsed->find("address"); member != parsed->end()) {
    if (!member->is_string()) return std::nullopt;
    request.address = member->get<std::string>();
  }
  return request;
}

LaunchRequest LaunchRequest::fromArguments(int argc, char** argv) {
  LaunchRequest request;
  for (int i = 1; i < argc; ++i) {
    if (!hasAppURLScheme(argv[i])) continue;
    request.address = std::string(argv[i]);
    break;
  }
  return request;
}

}  // namespace wf
