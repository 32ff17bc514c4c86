#pragma once
// A home as a long-time user has it, for benchmarks that start the wrenfold
// program: a notebook of many entries, a long shortcut list and a private
// runtime folder, in a temporary folder removed with the object.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/paths.h"
#include "tests/support/temp_dir.h"

namespace wf::bench {

class SampleHome {
 public:
  // `noteBytes` 0: entries of a few hundred bytes; otherwise long notes of
  // that many bytes each (saved articles), as a notebook grown large.
  SampleHome(std::size_t notebookEntries, std::size_t shortcutCount, std::size_t noteBytes = 0);

  const std::string& path() const { return root_.path(); }
  const Paths& paths() const { return paths_; }
  // XDG_RUNTIME_DIR, where the single-instance lock and socket live.
  const std::string& runtimeFolder() const { return runtime_; }

  // HOME, XDG_RUNTIME_DIR, LC_ALL and PATH for a program started here; the
  // caller adds what the display needs.
  std::vector<std::string> environment() const;

 private:
  test::TempDir root_;
  Paths paths_;
  std::string runtime_;
};

}  // namespace wf::bench
