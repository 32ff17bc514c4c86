#include "app/core/app_route.h"

#include <string>

#include "platform/base/text.h"

namespace wf {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Controls, spaces and the characters no address may hold unescaped make
// the text no address at all.
bool holdsOnlyAddressCharacters(std::string_view address) {
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7F || c >= 0x80) return false;
    if (c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
      return false;
  }
  return true;
}

}  // namespace

std::optional<AppRoute> parseAppRoute(std::string_view address) {
  if (address.empty() || !holdsOnlyAddressCharacters(address)) return std::nullopt;

  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
  std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(address[0])) return std::nullopt;
  std::string_view scheme = address.substr(0, colon);
  for (char c : scheme)
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  if (lowercased(scheme) != appURLScheme) return std::nullopt;

  // The host is inside the authority, which only "//" begins.
  std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  std::string_view authority = rest.substr(2);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority.substr(0, authority.find(':'));
  if (host.empty()) return std::nullopt;

  const std::string name = lowercased(host);
  if (name == "notebook") return AppRoute::notebook;
  if (name == "settings") return AppRoute::settings;
  return std::nullopt;
}

bool hasAppURLScheme(std::string_view address) {
  const std::size_t colon = address.find(':');
  return colon == appURLScheme.size() && lowercased(address.substr(0, colon)) == appURLScheme;
}

}  // namespace wf
