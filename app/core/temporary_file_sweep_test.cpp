/*
 * Plants leftovers of interrupted saves in a made-up home and checks that the sweep removes them
 * from the application's three folders only, logs one line for each, and says nothing when there
 * is nothing to do.
 */
#include "app/core/temporary_file_sweep.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/base/diagnostics.h"
#include "platform/base/files.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::namesIn;

TEST(TemporaryFileSweep, RemovesWhatKilledSavesLeftInOurFoldersOnly) {
  test::TempDir home;
  Paths paths = Paths::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path();
    return std::nullopt;
  });
  const std::string config = home.mkdir(".config/wrenfold");
  const std::string data = home.mkdir(".local/share/Wrenfold");
  const std::string container = home.mkdir(".local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app");
  const std::string chosen = home.mkdir("Documents/Meetings");
  const std::string autostart = home.mkdir(".config/autostart");
  // Compared as an ordered list, because the log lines checked below follow the same order.
  EXPECT_EQ(TemporaryFileSweep::folders(paths), (std::vector<std::string>{config, data, container}));

  // What a save killed before its rename leaves, in every folder.
  const std::string leftover = ".notebook.json.0f1e2d3c4b5a.tmp";
  for (const auto& folder : {config, data, container, chosen, autostart}) {
    // The write helper takes a path relative to the home, so the home's path and one slash are cut
    // off: with a home of "/tmp/x", substr(7) turns "/tmp/x/.config/wrenfold" into
    // ".config/wrenfold".
    home.write(folder.substr(home.path().size() + 1) + "/" + leftover, "half a notebook");
    home.write(folder.substr(home.path().size() + 1) + "/kept.json", "{}");
  }
  // A second leftover in the configuration folder alone, which is why its log line says 2 and the
  // others 1.
  home.write(".config/wrenfold/.com.wrenfold.app.plist.00aa11bb22cc.tmp", "bplist00");

  DiagnosticCapture capture;
  TemporaryFileSweep::run(paths);
  // The ordinary file next to the leftovers must survive.
  EXPECT_EQ(namesIn(config), std::vector<std::string>{"kept.json"});
  EXPECT_EQ(namesIn(data), std::vector<std::string>{"kept.json"});
  EXPECT_EQ(namesIn(container), std::vector<std::string>{"kept.json"});
  // Folders the user chose, and folders shared with other programs, keep theirs.
  EXPECT_EQ(namesIn(chosen), (std::vector<std::string>{leftover, "kept.json"}));
  // This folder lies beside the configuration folder under .config, so its leftover shows that the
  // sweep does not reach into neighbouring folders.
  EXPECT_EQ(namesIn(autostart), (std::vector<std::string>{leftover, "kept.json"}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "[Wrenfold] Removed 2 temporary file(s) left by interrupted saves in " + config,
                                 "[Wrenfold] Removed 1 temporary file(s) left by interrupted saves in " + data,
                                 "[Wrenfold] Removed 1 temporary file(s) left by interrupted saves in " + container,
                             }));

  // Nothing left: nothing removed, nothing said; missing folders are fine.
  capture.clear();
  TemporaryFileSweep::run(paths);
  // A home without any of the three folders, as at a user's very first start.
  test::TempDir empty;
  TemporaryFileSweep::run(Paths::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return empty.path();
    return std::nullopt;
  }));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace wf
