#pragma once
// The files that make up a speech model, with their exact sizes and the
// address they are fetched from. The files are complete only when each one
// is a regular file of exactly its size.
#include <cstdint>
#include <string>
#include <vector>

namespace wf {

struct ModelFile {
  std::string name;
  std::int64_t size = 0;
  friend bool operator==(const ModelFile&, const ModelFile&) = default;
};

struct ModelManifest {
  // Each file is fetched from this address followed by its name.
  std::string baseAddress;
  std::vector<ModelFile> files;

  // Parakeet TDT 0.6B v3, int8, as converted for the speech runtime.
  static ModelManifest parakeet();

  // Inline: the download module uses it without the rest of the library.
  std::int64_t totalSize() const {
    std::int64_t total = 0;
    for (const auto& file : files) total += file.size;
    return total;
  }
  // Whether every file is in `folder` with its exact size.
  bool isPresent(const std::string& folder) const;
};

}  // namespace wf
