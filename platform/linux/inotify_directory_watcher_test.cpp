#include "platform/linux/inotify_directory_watcher.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/base/file_path.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Reports go through the main queue, here on virtual time, so a test
// decides when the latency has passed. Reading the kernel's events needs
// Qt's event loop: pump() runs both until the condition holds.
class InotifyDirectoryWatcherTest : public testing::Test {
 protected:
  static constexpr double latencySeconds = 0.3;

  // Runs Qt's event loop and the queue's due work until `done` holds.
  // A repeating Qt timer only keeps the loop from blocking forever when
  // nothing arrives; the cap turns a watcher that never reports into a
  // failure instead of a hang.
  bool pump(const std::function<bool()>& done) {
    QTimer wake;
    wake.start(5);
    for (int i = 0; i < 4000 && !done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      scheduler.runUntilIdle();
    }
    return done();
  }

  // Lets the watcher read whatever the kernel has queued by now, without
  // letting time pass. The events are already in the descriptor, so the
  // loop's next poll sees them.
  void drainKernelEvents() {
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
      scheduler.runUntilIdle();
    }
  }

  ManualScheduler scheduler;
  InotifyDirectoryWatcher watcher{scheduler, {.latency = latencySeconds}};
  test::TempDir dir;
  int reports = 0;
};

TEST_F(InotifyDirectoryWatcherTest, ABurstOfCreateRenameDeleteIsReportedOnce) {
  auto watch = watcher.watch({dir.path()}, [&] { ++reports; });
  dir.write("a.conf", "one");
  ASSERT_EQ(::rename((dir / "a.conf").c_str(), (dir / "b.conf").c_str()), 0);
  ASSERT_EQ(::unlink((dir / "b.conf").c_str()), 0);

  ASSERT_TRUE(pump([&] { return reports >= 1; }));
  drainKernelEvents();
  scheduler.advance(latencySeconds);
  drainKernelEvents();
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(watch->paths(), std::vector<std::string>{dir.path()});

  // Quiet again: the next change is reported at once.
  dir.write("c.conf", "two");
  ASSERT_TRUE(pump([&] { return reports >= 2; }));
}

TEST_F(InotifyDirectoryWatcherTest, ChangesWithinTheLatencyAreGatheredIntoOneLaterReport) {
  auto watch = watcher.watch({dir.path()}, [&] { ++reports; });
  dir.write("first", "1");
  ASSERT_TRUE(pump([&] { return reports == 1; }));

  dir.write("second", "2");
  drainKernelEvents();
  dir.write("third", "3");
  drainKernelEvents();
  EXPECT_EQ(reports, 1);
  scheduler.advance(latencySeconds / 2);
  EXPECT_EQ(reports, 1);
  scheduler.advance(latencySeconds / 2);
  EXPECT_EQ(reports, 2);
  scheduler.advance(latencySeconds);
  EXPECT_EQ(reports, 2);
}

TEST_F(InotifyDirectoryWatcherTest, OnlyTheDirectEntriesOfEachFolderAreWatched) {
  dir.mkdir("cfg/themes");
  dir.mkdir("cfg/old");
  dir.mkdir("cfg/gone");
  std::string outside = dir.mkdir("outside");
  dir.write("cfg/config", "theme = Night");
  auto watch = watcher.watch({dir / "cfg"}, [&] { ++reports; });

  struct Case {
    const char* name;
    std::function<void()> change;
    bool reported;
  };
  const Case cases[] = {
      {"file rewritten in place", [&] { dir.write("cfg/config", "theme = Paper"); }, true},
      {"new file", [&] { dir.write("cfg/config.ghostty", "x"); }, true},
      {"new sub-folder", [&] { dir.mkdir("cfg/more"); }, true},
      {"sub-folder renamed",
       [&] { ASSERT_EQ(::rename((dir / "cfg/old").c_str(), (dir / "cfg/older").c_str()), 0); }, true},
      {"sub-folder removed", [&] { ASSERT_EQ(::rmdir((dir / "cfg/gone").c_str()), 0); }, true},
      {"file inside an existing sub-folder", [&] { dir.write("cfg/themes/Night", "x"); }, false},
      {"file inside a sub-folder made after the watch began", [&] { dir.write("cfg/more/Paper", "x"); }, false},
      {"file outside the folder", [&] { dir.write("outside/sibling", "x"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int before = reports;
    c.change();
    if (c.reported) {
      EXPECT_TRUE(pump([&] { return reports > before; }));
    } else {
      drainKernelEvents();
      EXPECT_EQ(reports, before);
    }
    scheduler.advance(latencySeconds);  // let the watcher fall quiet between cases
    drainKernelEvents();
    scheduler.advance(latencySeconds);
  }
}

TEST_F(InotifyDirectoryWatcherTest, ASubFolderListedBesideItsParentIsWatchedToo) {
  dir.mkdir("cfg/themes");
  auto watch = watcher.watch({dir / "cfg", dir / "cfg/themes"}, [&] { ++reports; });
  dir.write("cfg/themes/Night", "x");
  EXPECT_TRUE(pump([&] { return reports == 1; }));
}

TEST_F(InotifyDirectoryWatcherTest, AListedLinkToAFolderWatchesThatFolder) {
  std::string dotfiles = dir.mkdir("dotfiles");
  ASSERT_EQ(::symlink(dotfiles.c_str(), (dir / "linked").c_str()), 0);
  auto watch = watcher.watch({dir / "linked"}, [&] { ++reports; });
  dir.write("dotfiles/config", "x");
  EXPECT_TRUE(pump([&] { return reports == 1; }));
}

TEST_F(InotifyDirectoryWatcherTest, AStoppedWatchNeverReportsEvenWhatItHadNoticed) {
  auto watch = watcher.watch({dir.path()}, [&] { ++reports; });
  dir.write("one", "1");
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();  // noticed; the report waits in the main queue
  ASSERT_EQ(scheduler.pendingCount(), 2u);  // the report and the end of its latency
  watch.reset();
  scheduler.advance(latencySeconds * 2);
  dir.write("two", "2");
  drainKernelEvents();
  scheduler.advance(latencySeconds * 2);
  EXPECT_EQ(reports, 0);
}

TEST_F(InotifyDirectoryWatcherTest, AReportMayReplaceItsOwnWatch) {
  std::unique_ptr<DirectoryWatcher::Watch> watch;
  int replacementReports = 0;
  std::string other = dir.mkdir("other");
  std::string first = dir.mkdir("first");
  watch = watcher.watch({first}, [&] {
    ++reports;
    watch = watcher.watch({other}, [&] { ++replacementReports; });
  });
  dir.write("first/x", "1");
  ASSERT_TRUE(pump([&] { return reports == 1; }));
  dir.write("first/y", "1");
  dir.write("other/z", "1");
  ASSERT_TRUE(pump([&] { return replacementReports == 1; }));
  scheduler.advance(latencySeconds * 2);
  drainKernelEvents();
  EXPECT_EQ(reports, 1);
}

TEST_F(InotifyDirectoryWatcherTest, AFolderMadeAgainAtItsPathIsWatchedAgain) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> replace;
  };
  const Case cases[] = {
      {"removed and made again",
       [&](const std::string& folder) {
         ASSERT_EQ(::rmdir(folder.c_str()), 0);
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
       }},
      {"a folder renamed onto its name",
       [&](const std::string& folder) {
         std::string fresh = folder + ".new";
         ASSERT_EQ(::mkdir(fresh.c_str(), 0700), 0);
         ASSERT_EQ(::rename(fresh.c_str(), folder.c_str()), 0);
       }},
      {"renamed away, then made again",
       [&](const std::string& folder) {
         ASSERT_EQ(::rename(folder.c_str(), (folder + ".old").c_str()), 0);
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir home;
    std::string folder = home.mkdir(std::string("ghostty-") + std::to_string(&c - cases));
    int seen = 0;
    auto watch = watcher.watch({folder}, [&] { ++seen; });
    c.replace(folder);
    ASSERT_TRUE(pump([&] { return seen >= 1; }));
    scheduler.advance(latencySeconds);
    drainKernelEvents();
    scheduler.advance(latencySeconds);
    drainKernelEvents();

    // The new folder at the path is the one watched now.
    int before = seen;
    home.write(lastPathComponent(folder) + "/config", "theme = Night");
    EXPECT_TRUE(pump([&] { return seen > before; }));
    scheduler.advance(latencySeconds);
    drainKernelEvents();
    scheduler.advance(latencySeconds);

    // Other comings and goings beside it are not changes of the watch.
    before = seen;
    home.write("sibling.txt", "x");
    home.mkdir("other");
    drainKernelEvents();
    EXPECT_EQ(seen, before);
  }
}

TEST_F(InotifyDirectoryWatcherTest, FoldersThatCannotBeWatchedAreLeftOut) {
  std::string file = dir.write("plain-file", "x");
  auto watch = watcher.watch({dir / "missing", file, dir.mkdir("real")}, [&] { ++reports; });
  dir.write("real/x", "1");
  EXPECT_TRUE(pump([&] { return reports == 1; }));
}

}  // namespace
}  // namespace wf
