/*
 * Measures free space by climbing from a missing path towards an existing folder and asking its
 * file system.
 */
#include "app/dictation/disk_capacity.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>

namespace wf {

std::optional<std::int64_t> availableDiskCapacity(std::string path) {
  struct stat st;
  // With "/home/u/new/" missing, the trailing slash is skipped and the next try is "/home/u".
  while (::lstat(path.c_str(), &st) != 0 && std::count(path.begin(), path.end(), '/') >= 2) {
    const auto end = path.find_last_not_of('/');
    const auto slash = end == std::string::npos ? std::string::npos : path.rfind('/', end);
    path = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
  }
  struct statvfs volume;
  if (::statvfs(path.c_str(), &volume) != 0) return std::nullopt;
  return static_cast<std::int64_t>(volume.f_bavail) * static_cast<std::int64_t>(volume.f_frsize);
}

}  // namespace wf
