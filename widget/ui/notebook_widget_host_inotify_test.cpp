// The host with the real folder watcher: the kernel's notices, not a fake's,
// must bring a container made after start and a replaced notebook file to
// the widget.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>

#include "platform/base/files.h"
#include "platform/linux/inotify_directory_watcher.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/system_clock.h"
#include "tests/support/temp_dir.h"
#include "widget/notebook_widget_host.h"
#include "widget/test_notebook_file.h"

namespace wf {
namespace {

std::string notebookWith(const char* text) { return test::notebookFileOf({test::numberedEntry(1, text, 8e8)}); }

// Walks one host through the states in the order they would come about: no container, a container
// with a notebook, a replaced notebook, a changed colour. Each step relies on the one before.
TEST(NotebookWidgetHostOnLinux, KernelNoticesBringNewFilesToTheWidget) {
  test::TempDir root;
  const std::string container = root / "Q7ZT4MVX2R.com.wrenfold.app";
  SystemClock clock;
  QtMainQueue queue(clock);
  InotifyDirectoryWatcher watcher(queue);
  PlistUserDefaults::Options readOnly;
  readOnly.access = PlistUserDefaults::Options::Access::readOnly;
  // Opened before its file or even its folder exists; the callback given to the host below reloads
  // it.
  PlistUserDefaults suite(container + "/Q7ZT4MVX2R.com.wrenfold.app.plist", readOnly);
  NotebookWidgetProvider provider(clock, {container, &suite});
  NotebookWidgetHost host({queue, watcher}, provider,
                          {WidgetFamily::systemSmall, {container, root.path()}, [&] { suite.reload(); }});
  // Asks the host anew on each call, so a wait sees the current entry; a timeline without entries
  // gives the empty string.
  auto shown = [&] {
    const auto& entries = host.entry()->entries;
    return entries.empty() ? std::string() : entries.front().text;
  };
  EXPECT_EQ(shown(), "");

  ASSERT_EQ(::mkdir(container.c_str(), 0700), 0);
  ASSERT_TRUE(writeFileAtomically(container + "/notebook.json", notebookWith("first"), 0600).has_value());
  // qWaitFor runs Qt's events while it waits, so queued notices can be handled, and returns once
  // the text matches; 20000 ms is only the limit.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == "first"; }, 20000)) << shown();

  // inotify does not report changes inside a subfolder, so watching the root alone would miss this
  // replacement.
  ASSERT_TRUE(writeFileAtomically(container + "/notebook.json", notebookWith("second"), 0600).has_value());
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == "second"; }, 20000)) << shown();

  // A second object on the same file plays the application's part.
  PlistUserDefaults application(container + "/Q7ZT4MVX2R.com.wrenfold.app.plist");
  application.setString("caretColour.v1", "graphite");
  ASSERT_TRUE(application.flush());
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.entry()->caretColour == CaretColour::graphite; }, 20000));
}

}  // namespace
}  // namespace wf
