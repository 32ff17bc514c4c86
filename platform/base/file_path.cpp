#include "platform/base/file_path.h"

#include <cstdio>

#include "platform/base/hex_digit.h"
#include "platform/base/text.h"

namespace wf {

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder counts as the root: "" and "notes.md" give "/notes.md".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string parentFolder(std::string_view path) {
  auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string lastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // The trimming stops at one character, so "/" and "//" both arrive here as "/".
  if (path == "/") return "/";
  if (auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return std::string(path);
}

std::string percentEncoded(std::string_view text) {
  static constexpr std::string_view unreserved =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  std::string out;
  for (unsigned char byte : text) {
    if (unreserved.find(static_cast<char>(byte)) != std::string_view::npos) {
      out += static_cast<char>(byte);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string fileAddress(std::string_view absolutePath) {
  std::string address = "file://";
  std::size_t start = 0;
  while (start <= absolutePath.size()) {
    std::size_t slash = absolutePath.find('/', start);
    if (slash == std::string_view::npos) slash = absolutePath.size();
    if (start > 0) address += '/';
    address += percentEncoded(absolutePath.substr(start, slash - start));
    start = slash + 1;
  }
  return address;
}

std::optional<std::string> filePathOfAddress(std::string_view address) {
  constexpr std::string_view scheme = "file://";
  if (address.size() < scheme.size() || lowercased(address.substr(0, scheme.size())) != scheme) return std::nullopt;
  address.remove_prefix(scheme.size());
  const std::size_t slash = address.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (const std::string_view host = address.substr(0, slash); !host.empty() && lowercased(host) != "localhost")
    return std::nullopt;
  address.remove_prefix(slash);
  // A query or fragment is no part of the path.
  address = address.substr(0, address.find_first_of("?#"));
  // The query was cut from the still encoded text, so "%23" survives and becomes a "#" in the path
  // here.
  std::string path;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] != '%') {
      path += address[i];
      continue;
    }
    // Positions past the end give -1, so a cut escape such as "%2" is refused like a malformed
    // one.
    auto digit = [&](std::size_t at) { return at < address.size() ? hexDigitValue(address[at]) : -1; };
    const int high = digit(i + 1), low = digit(i + 2);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    // "%c3" gives 12 * 16 + 3 = 195, the byte 0xC3.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return path;
}

}  // namespace wf
