/*
 * Runs the widget's host against real files in a temporary folder, with time and change notices
 * under the test's control. A test writes the files, starts the host, which builds its first
 * timeline at once, then replaces a file and either reports a change or moves the clock before
 * reading the entry again. Replacing a file does nothing by itself, because the fake watcher
 * speaks only when told to. The scheduler serves both as the host's queue and as the provider's
 * clock, so reload times and entry dates can be compared exactly.
 */
#include "widget/notebook_widget_host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/files.h"
#include "platform/fake/fake_directory_watcher.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/posix/plist_user_defaults.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"
#include "widget/test_notebook_file.h"

namespace wf {
namespace {

using test::timelineStart;
using test::timelineTexts;

// Newest first: the first text is the newest note.
std::string notebookOf(std::initializer_list<const char*> texts) {
  // The timestamps fall as n rises: the first text gets 999, the second 998. The order of the
  // arguments is therefore also newest first by time.
  std::vector<NotebookEntry> entries;
  int n = 0;
  for (const char* text : texts) {
    ++n;
    entries.push_back(test::numberedEntry(n, text, 1000 - n));
  }
  return test::notebookFileOf(entries);
}

// The widget's side opens the suite for reading only; changes to it are made through a separate
// store in setCaretColour().
PlistUserDefaults::Options readOnly() {
  PlistUserDefaults::Options options;
  options.access = PlistUserDefaults::Options::Access::readOnly;
  return options;
}

using test::namesIn;

// The application's side: it replaces the notebook file and the suite's
// file whole, as its stores do.
class NotebookWidgetHostTest : public testing::Test {
 protected:
  // This body runs after the members are set up, so the suite and the provider are given paths in
  // a container that does not exist until now.
  NotebookWidgetHostTest() { root.mkdir("Q7ZT4MVX2R.com.wrenfold.app"); }

  void replaceNotebook(const std::string& bytes) {
    ASSERT_TRUE(writeFileAtomically(notebookPath(), bytes, 0600).has_value());
  }
  // Writes through a second store on the same file, as another process would. The fixture's suite
  // learns of it only when it is reloaded.
  void setCaretColour(const char* name) {
    PlistUserDefaults application(suitePath());
    application.setString("caretColour.v1", name);
    ASSERT_TRUE(application.flush());
  }

  // Watches the container and the folder above it, and reloads the suite before each timeline. The
  // host keeps a reference to the fixture's provider, so it must not outlive the fixture.
  std::unique_ptr<NotebookWidgetHost> startHost(WidgetFamily family = WidgetFamily::systemMedium) {
    return std::make_unique<NotebookWidgetHost>(
        NotebookWidgetHost::Services{scheduler, watcher}, provider,
        NotebookWidgetHost::Options{family, {container, root.path()}, [this] { suite.reload(); }});
  }

  std::string notebookPath() const { return container + "/notebook.json"; }
  std::string suitePath() const { return container + "/Q7ZT4MVX2R.com.wrenfold.app.plist"; }

  // The order of these members matters: the container path is made from root, the suite's path
  // from the container, and the provider takes the suite's address.
  test::TempDir root;
  const std::string container = root / "Q7ZT4MVX2R.com.wrenfold.app";
  ManualScheduler scheduler{timelineStart};
  FakeDirectoryWatcher watcher;
  PlistUserDefaults suite{suitePath(), readOnly()};
  NotebookWidgetProvider provider{scheduler, {container, &suite}};
};

TEST_F(NotebookWidgetHostTest, AtomicReplacementShowsAfterTheChangeNotice) {
  replaceNotebook(notebookOf({"first"}));
  auto host = startHost();
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"first"});

  replaceNotebook(notebookOf({"newer", "first"}));
  // Two seconds are far short of the 900 until the reload, so the old entry must still be there.
  // They also give the next timeline a date of its own.
  scheduler.advance(2);
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"first"}) << "nothing told the widget yet";

  std::vector<std::vector<std::string>> seen;
  auto subscription =
      host->entry().subscribe([&](const NotebookTimelineEntry& e) { seen.push_back(timelineTexts(e)); });
  EXPECT_EQ(watcher.change(notebookPath()), 1);
  EXPECT_EQ(timelineTexts(host->entry().value()), (std::vector<std::string>{"newer", "first"}));
  EXPECT_EQ(host->entry()->date, timelineStart.adding(2));
  // The change sets the entry once; the other call is the current value, handed over on
  // subscribing.
  EXPECT_EQ(seen.size(), 2u);
  // Each rebuild cancels the pending reload before it plans the next one.
  EXPECT_EQ(scheduler.pendingCount(), 1u) << "one reload is due, not one per timeline";
}

TEST_F(NotebookWidgetHostTest, TimelineIsRebuiltOnceFifteenMinutesHavePassed) {
  replaceNotebook(notebookOf({"first"}));
  auto host = startHost();
  replaceNotebook(notebookOf({"second"}));

  // Stops a tenth of a second before the 900 are up, so that the next step shows the reload on the
  // boundary itself.
  scheduler.advance(899.9);
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"first"});
  scheduler.advance(0.1);
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"second"});
  EXPECT_EQ(host->entry()->date, timelineStart.adding(900));

  replaceNotebook(notebookOf({"third"}));
  // The second round shows that a timed rebuild plans its own successor, at 900 + 900 = 1800
  // seconds.
  scheduler.advance(900);
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"third"});
  EXPECT_EQ(host->entry()->date, timelineStart.adding(1800));
}

// The change at 600 seconds replaces the reload due at 900 with one at 600 + 900 = 1500. At 900
// the widget must therefore still show "second", and at 1500 "third".
TEST_F(NotebookWidgetHostTest, ChangeNoticeStartsTheFifteenMinutesAgain) {
  replaceNotebook(notebookOf({"first"}));
  auto host = startHost();
  scheduler.advance(600);
  replaceNotebook(notebookOf({"second"}));
  watcher.change(notebookPath());
  EXPECT_EQ(host->entry()->date, timelineStart.adding(600));

  replaceNotebook(notebookOf({"third"}));
  scheduler.advance(300);  // where the first timeline's reload would have been
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"second"});
  scheduler.advance(600);
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"third"});
}

TEST_F(NotebookWidgetHostTest, ReloadDateIsOnTheWallClockSoSleepDoesNotDelayIt) {
  replaceNotebook(notebookOf({"first"}));
  auto host = startHost();
  replaceNotebook(notebookOf({"second"}));
  scheduler.jumpWallTime(3600);  // the machine slept an hour
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"second"});
  // The timeline is dated when it was built, an hour in, and not 900 seconds in, when it was due.
  EXPECT_EQ(host->entry()->date, timelineStart.adding(3600));
}

TEST_F(NotebookWidgetHostTest, ColourChangesInTheSharedDefaultsAreReadAgain) {
  setCaretColour("teal");
  auto host = startHost();
  EXPECT_EQ(host->entry()->caretColour, CaretColour::teal);
  // The new colour arrives only because the host runs willRebuild, which reloads the suite, before
  // it asks the provider for a timeline.
  setCaretColour("sage");
  watcher.change(suitePath());
  EXPECT_EQ(host->entry()->caretColour, CaretColour::sage);
}

// Puts the notebook into several unusable states and checks two things for each: the widget falls
// back to no entries, and the files stay exactly as they were.
TEST_F(NotebookWidgetHostTest, UnusableFilesGiveTheEmptyStateAndAreNeverWritten) {
  replaceNotebook(notebookOf({"first"}));
  setCaretColour("coral");
  auto host = startHost(WidgetFamily::systemLarge);
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"removed", [&] { ASSERT_EQ(::unlink(notebookPath().c_str()), 0); }},
      {"undecodable", [&] { replaceNotebook("{\"2026-03-14\":[{\"text\":1}]}"); }},
      {"cut short", [&] { replaceNotebook(notebookOf({"a", "b"}).substr(0, 40)); }},
      {"zero bytes", [&] { replaceNotebook(""); }},
      {"a folder in its place", [&] {
         ASSERT_EQ(::unlink(notebookPath().c_str()), 0);
         ASSERT_EQ(::mkdir(notebookPath().c_str(), 0700), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a readable notebook and one entry on show, so an empty widget
    // afterwards is the work of this case and not left over from the one before.
    replaceNotebook(notebookOf({"first"}));
    watcher.change(notebookPath());
    ASSERT_EQ(host->entry()->entries.size(), 1u);

    c.arrange();
    // Taken after the case is arranged and before the two rebuilds, one by notice and one by time,
    // so any difference later would come from the widget.
    const auto listing = namesIn(container);
    std::string before = test::readFile(notebookPath());
    watcher.change(notebookPath());
    scheduler.advance(900);

    EXPECT_TRUE(host->entry()->entries.empty());
    // The colour comes from the suite's file, so an unusable notebook must not reset it.
    EXPECT_EQ(host->entry()->caretColour, CaretColour::coral);
    EXPECT_EQ(namesIn(container), listing);
    EXPECT_EQ(test::readFile(notebookPath()), before);
    ::rmdir(notebookPath().c_str());
  }
}

TEST_F(NotebookWidgetHostTest, ContainerMadeLaterIsWatchedFromThen) {
  // The fixture has already made the container, so it is removed before the host looks for it.
  ASSERT_EQ(::rmdir(container.c_str()), 0);
  auto host = startHost();
  EXPECT_TRUE(host->entry()->entries.empty());
  EXPECT_EQ(watcher.watchesCreated(), 1);

  root.mkdir("Q7ZT4MVX2R.com.wrenfold.app");
  replaceNotebook(notebookOf({"first"}));
  EXPECT_EQ(watcher.change(container), 1) << "the folder above reports the container's creation";
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"first"});
  // At the rebuild the container has an identity where it had none, and that difference makes the
  // host replace its watch.
  EXPECT_EQ(watcher.watchesCreated(), 2) << "watched anew now that it exists";

  replaceNotebook(notebookOf({"second"}));
  watcher.change(notebookPath());
  EXPECT_EQ(timelineTexts(host->entry().value()), std::vector<std::string>{"second"});
  // Replacing the file inside leaves the folder's device and inode as they were, so the identities
  // compare equal.
  EXPECT_EQ(watcher.watchesCreated(), 2) << "an unchanged folder keeps its watch";
  EXPECT_EQ(watcher.liveWatches().size(), 1u);
}

// Destroying the host has to cancel the planned reload and end the watch, because both hold
// callbacks that use the host.
TEST_F(NotebookWidgetHostTest, NothingRunsOnceTheHostIsGone) {
  auto host = startHost();
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  host.reset();
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_TRUE(watcher.liveWatches().empty());
  // Moves past the 900 seconds at which the reload was due, so that a callback left behind would
  // run here.
  scheduler.advance(1000);
}

}  // namespace
}  // namespace wf
