/*
 * Creates a uniquely named folder, fills it on request with files and nested folders, and deletes
 * the tree on destruction. Creation problems throw, while the cleanup uses error codes because a
 * destructor must not throw.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wf::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/wf-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests make folders unreadable on purpose; open them up before removal.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator enters a folder when it is incremented, so access has to be granted before
    // that. Links are left out because changing permissions follows them and could alter a folder
    // outside this one.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& contents) const {
  // The path must be relative: an absolute one would replace path_ in this join.
  auto full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << contents;
  return full.string();
}

std::string TempDir::mkdir(const std::string& relative) const {
  auto full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full);
  return full.string();
}

std::string TempDir::pathOfLength(std::size_t length, const std::string& name) const {
  if (length < path_.size() + 1 + name.size()) throw std::invalid_argument("path too short for its name");
  // What remains for the folders once the name and the slash before it are taken off.
  const std::size_t folderLength = length - name.size() - 1;
  std::string folder = path_;
  while (folder.size() < folderLength) {
    std::size_t need = folderLength - folder.size();
    if (need == 1) throw std::invalid_argument("no folder name fits");
    // One byte of the need goes to the slash. With 202 bytes needed, a piece of 200 would leave 1,
    // so it shrinks to 199; the next turn then needs 2 and adds "/d".
    std::size_t piece = std::min<std::size_t>(need - 1, 200);
    // Never leave exactly one byte: a "/" alone names no folder.
    if (need - 1 - piece == 1) --piece;
    folder += "/" + std::string(piece, 'd');
    // Makes a single level, which is enough because the parent was made on the turn before.
    std::filesystem::create_directory(folder);
  }
  return folder + "/" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace wf::test
