#include "app/notebook/page_address.h"

#include "platform/base/text.h"

namespace wf {

std::optional<std::string> webPageAddress(std::string_view copied) {
  std::string_view text = trimWhiteSpaceAndNewlines(copied);
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (text.size() >= scheme.size() && lowercased(text.substr(0, scheme.size())) == scheme) {
      rest = text.substr(scheme.size());
      break;
    }
  }
  if (rest.empty()) return std::nullopt;
  // Nothing blank or invisible anywhere (a space, a tab, a control or
  // format character would make it something typed, not an address).
  for (char32_t c : codePoints(text)) {
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || isWhiteSpace(c) || c == 0xFEFF ||
        (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E))
      return std::nullopt;
  }
  // A host: the authority up to the path, query or fragment, without the
  // user part and the port, must not be empty.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (host.starts_with('[')) {
    auto close = host.find(']');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    host = host.substr(0, close + 1);
  } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace wf
