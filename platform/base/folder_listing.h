#pragma once
// One way to list a folder for people: every name decoded and put in a
// fixed, normalisation-independent order.
#include <expected>
#include <string>
#include <vector>

#include "platform/base/error.h"

namespace wf {

struct FolderEntry {
  enum class Type { directory, regular, symbolicLink, other, notReported };

  // The name's bytes, for system calls.
  std::string raw;
  // The name as text: bytes that do not decode become U+FFFD.
  std::string name;
  // `name` in normalisation form C, so that its bytes sort in plain order.
  std::string sortKey;
  // As the listing reports it; notReported where the file system does not.
  Type type = Type::notReported;
};

// The entries of the open folder `folderFd`, "." and ".." left out, sorted
// by sortKey with names that decode alike kept in the order of their bytes.
// The listing reads through a duplicate from the start; `folderFd` stays
// open and the caller's.
[[nodiscard]] std::expected<std::vector<FolderEntry>, SystemError> listFolderSorted(int folderFd);

}  // namespace wf
