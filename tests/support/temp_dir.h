#pragma once
// A short temporary folder ("/tmp/wf-XXXXXX"), removed with everything in it
// when the object goes. Short on purpose: Unix socket paths must stay under
// 104 bytes.
#include <cstddef>
#include <string>

namespace wf::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file (creating parent folders) and returns its path.
  std::string write(const std::string& relative, const std::string& contents) const;
  // Creates a folder (with parents) and returns its path.
  std::string mkdir(const std::string& relative) const;
  // A path of exactly `length` bytes ending in "/" + `name`, below folders
  // of at most 200 bytes each that are made here (the file is not).
  std::string pathOfLength(std::size_t length, const std::string& name) const;

 private:
  std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace wf::test
