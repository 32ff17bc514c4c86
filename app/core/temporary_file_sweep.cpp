/*
 * Clears leftover temporary files from the application's own folders, one after another, and logs
 * a count for each folder that had some.
 */
#include "app/core/temporary_file_sweep.h"

#include "platform/base/diagnostics.h"
#include "platform/base/file_path.h"
#include "platform/base/files.h"

namespace wf {

std::vector<std::string> TemporaryFileSweep::folders(const Paths& paths) {
  return {
      parentFolder(paths.standardDefaultsFile()),
      joinPath(paths.applicationSupport(), "Wrenfold"),
      paths.groupContainer(),
  };
}

void TemporaryFileSweep::run(const Paths& paths) {
  for (const auto& folder : folders(paths)) {
    std::size_t removed = removeLeftoverTemporaryFiles(folder);
    // A folder without leftovers stays silent, so an ordinary start adds no log line.
    if (removed > 0)
      logLine("Removed " + std::to_string(removed) + " temporary file(s) left by interrupted saves in " + folder);
  }
}

}  // namespace wf
