#include "platform/base/file_path.h"

#include <cstdio>

namespace wf {

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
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

}  // namespace wf
