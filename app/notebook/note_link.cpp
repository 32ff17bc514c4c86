#include "app/notebook/note_link.h"

#include "platform/base/text.h"

namespace wf {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters of an address (RFC 3986, with the non-ASCII characters of
// an internationalised address allowed) and well-formed percent escapes.
bool holdsOnlyAddressCharacters(std::string_view address) {
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c <= 0x20 || c == 0x7F) return false;
    if (c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
      return false;
    if (c == '%' && (i + 2 >= address.size() || !isHex(address[i + 1]) || !isHex(address[i + 2]))) return false;
  }
  return isValidUtf8(address);
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool isScheme(std::string_view text) {
  if (text.empty() || !isAlpha(text[0])) return false;
  for (char c : text)
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

// The host inside an authority: without user information, port and the
// brackets of an IPv6 literal.
std::string_view hostOf(std::string_view authority) {
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

}  // namespace

std::optional<NoteLink> noteLink(std::string_view address) {
  if (address.empty() || !holdsOnlyAddressCharacters(address)) return std::nullopt;

  std::string_view scheme;
  std::string_view rest = address;
  // A colon before the first "/", "?" or "#" ends a scheme; in a relative
  // reference the first segment may not hold one.
  const std::size_t colon = address.find(':');
  if (colon != std::string_view::npos && colon < address.find_first_of("/?#")) {
    scheme = address.substr(0, colon);
    if (!isScheme(scheme)) return std::nullopt;
    rest = address.substr(colon + 1);
  }

  std::string_view host;
  if (rest.starts_with("//")) {
    std::string_view authority = rest.substr(2);
    host = hostOf(authority.substr(0, authority.find_first_of("/?#")));
  }

  NoteLink link;
  link.tooltip = lineText(address);
  link.label = host.empty() ? std::string(graphemePrefix(address, noteLinkLabelLength)) : lineText(host);
  const std::string lowerScheme = lowercased(scheme);
  link.opens = !host.empty() && (lowerScheme == "http" || lowerScheme == "https");
  return link;
}

}  // namespace wf
