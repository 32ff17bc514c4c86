#include "platform/linux/qt_workspace.h"

#include "platform/base/program_path.h"
#include "platform/linux/accessibility_help.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Receives the addresses the desktop would have opened, so no real handler
// runs during the test.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  std::vector<std::string> urls;

 public Q_SLOTS:
  void open(const QUrl& url) { urls.push_back(url.toEncoded().toStdString()); }
};

TEST(QtWorkspace, AddressesGoToTheHandlerOfTheirSchemeAndNonAddressesAreRefused) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("wftest", &catcher, "open");
  QtWorkspace workspace([] {}, {}, [](const std::string& type) { return type == "x-scheme-handler/wftest"; });
  EXPECT_TRUE(workspace.openURL("wftest://open?vault=My%20Notes"));
  EXPECT_FALSE(workspace.openURL("not an address"));
  EXPECT_FALSE(workspace.openURL(""));
  QDesktopServices::unsetUrlHandler("wftest");
  EXPECT_EQ(catcher.urls, std::vector<std::string>{"wftest://open?vault=My%20Notes"});
}

// The meeting note's Obsidian address falls back to the note file when no
// application takes obsidian: addresses, so the answer must say so.
// Pages still go to the opener: it falls back on a browser it knows by name
// (BROWSER, or one on PATH) that no desktop entry names.
TEST(QtWorkspace, AnAddressWhoseSchemeNoApplicationHandlesIsRefusedWithoutTryingAndPagesStillOpen) {
  UrlCatcher catcher;
  for (const char* scheme : {"obsidian", "file", "https"}) QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  std::vector<std::string> asked;
  QtWorkspace workspace([] {}, {}, [&asked](const std::string& type) {
    asked.push_back(type);
    return false;
  });
  EXPECT_FALSE(workspace.openURL("obsidian://open?vault=Notes&file=Meetings%2Fstand-up.md"));
  EXPECT_FALSE(workspace.openURL("Obsidian://open?vault=Notes"));
  EXPECT_TRUE(workspace.openURL("file:///home/me/Notes/Meetings/stand-up.md"));
  EXPECT_TRUE(workspace.openURL("https://example.com/guides"));
  for (const char* scheme : {"obsidian", "file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(asked, (std::vector<std::string>{"x-scheme-handler/obsidian", "x-scheme-handler/obsidian"}));
  EXPECT_EQ(catcher.urls,
            (std::vector<std::string>{"file:///home/me/Notes/Meetings/stand-up.md", "https://example.com/guides"}));
}

// An opening whose outcome is awaited takes the same ways as openURL; what
// reaches the opener is answered by the opener, the rest in a later turn.
TEST(QtWorkspace, AnOpeningWithACompletionIsAnsweredByTheOpenerOrInALaterTurn) {
  struct Opening {
    std::string address;
    Workspace::OpenCompletion completion;
  };
  std::vector<Opening> openers;
  int helps = 0;
  std::vector<std::vector<std::string>> started;
  QtWorkspace workspace(
      [&helps] { ++helps; },
      [&started](const std::string&, const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return true;
      },
      [](const std::string& type) { return type == "x-scheme-handler/wftest"; },
      [&openers](const std::string& address, Workspace::OpenCompletion completion) {
        openers.push_back({address, std::move(completion)});
      });
  struct Case {
    const char* name;
    std::string address;
    std::optional<std::string> toOpener;  // the address the opener is given
    std::optional<bool> openerSays;
    bool opened;
  };
  const Case cases[] = {
      {"a file no desktop entry names", "file:///opt/My%20Apps/share/doc/Wrenfold/guide.html",
       "file:///opt/My%20Apps/share/doc/Wrenfold/guide.html", true, true},
      {"a web page no desktop entry names", "https://example.com/guides", "https://example.com/guides", true, true},
      {"a page the opener fails to open", "file:///opt/guide.html", "file:///opt/guide.html", false, false},
      {"a scheme with a handler", "wftest://open", "wftest://open", true, true},
      {"a scheme without one", "obsidian://open?vault=Notes", std::nullopt, std::nullopt, false},
      {"not an address", "not an address", std::nullopt, std::nullopt, false},
      {"our own address", "wrenfold://settings", std::nullopt, std::nullopt, true},
      {"the Accessibility page",
       "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility", std::nullopt, std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openers.clear();
    std::optional<bool> opened;
    workspace.openURLWithCompletion(c.address, [&opened](bool answer) { opened = answer; });
    EXPECT_EQ(opened, std::nullopt) << "answered inside the call";
    if (c.toOpener) {
      ASSERT_EQ(openers.size(), 1u);
      EXPECT_EQ(openers[0].address, *c.toOpener);
      QCoreApplication::processEvents();
      EXPECT_EQ(opened, std::nullopt) << "answered before the opener";
      openers[0].completion(*c.openerSays);
    } else {
      EXPECT_TRUE(openers.empty());
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(opened, c.opened);
  }
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(started, std::vector<std::vector<std::string>>{{"wrenfold://settings"}});
}

// PATH with a folder of ours first, for one test.
class PathWithFirst {
 public:
  explicit PathWithFirst(const std::string& folder) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", (folder + ":" + saved_).c_str(), 1);
  }
  ~PathWithFirst() { ::setenv("PATH", saved_.c_str(), 1); }
  PathWithFirst(const PathWithFirst&) = delete;
  PathWithFirst& operator=(const PathWithFirst&) = delete;

 private:
  std::string saved_;
};

// The desktop's opener is the xdg-open on PATH and its exit status is the
// answer: none while it runs, as it does while a browser it started runs.
TEST(QtWorkspace, TheDesktopOpenerIsXdgOpenAndItsExitStatusIsTheAnswer) {
  test::TempDir folder;
  // Notes its arguments, then ends with the status read from "outcome": a
  // file, or a pipe that holds it until the test writes.
  const std::string opener = folder.write("bin/xdg-open",
                                          "#!/bin/sh\n"
                                          "here=$(dirname \"$0\")/..\n"
                                          "printf '%s\\n' \"$*\" >> \"$here/given\"\n"
                                          "read outcome < \"$here/outcome\"\n"
                                          "exit \"$outcome\"\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0755), 0);
  PathWithFirst path(folder / "bin");
  QtWorkspace workspace([] {}, {}, [](const std::string&) { return false; });
  const std::string address = "file:///opt/My%20Apps/share/doc/Wrenfold/guide.html";
  struct Case {
    const char* name;
    std::optional<std::string> outcome;  // none: the opener runs on until told
    bool opened;
  };
  const Case cases[] = {
      {"it opened the page", "0", true},
      {"no way to open it", "3", false},
      {"it waits on the browser it started", std::nullopt, true},
  };
  std::string given;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink((folder / "outcome").c_str());
    if (c.outcome)
      folder.write("outcome", *c.outcome + "\n");
    else
      ASSERT_EQ(::mkfifo((folder / "outcome").c_str(), 0600), 0);
    std::optional<bool> opened;
    workspace.openURLWithCompletion(address, [&opened](bool answer) { opened = answer; });
    given += address + "\n";
    if (!c.outcome) {
      ASSERT_TRUE(test::turnQtLoopUntil([&] { return test::readFile(folder / "given") == given; }));
      QCoreApplication::processEvents();
      EXPECT_EQ(opened, std::nullopt);
      const int pipe = ::open((folder / "outcome").c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(pipe, 0);
      ASSERT_EQ(::write(pipe, "0\n", 2), 2);
      ::close(pipe);
    }
    ASSERT_TRUE(test::turnQtLoopUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened, c.opened);
  }
  EXPECT_EQ(test::readFile(folder / "given"), given);
}

// Our own addresses need no registered handler: the wrenfold program beside
// this one takes them (and hands them to the running instance).
TEST(QtWorkspace, OurOwnAddressesGoToTheWrenfoldProgramBesideThisOne) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("wrenfold", &catcher, "open");
  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  QtWorkspace workspace([] {}, [&](const std::string& program, const std::vector<std::string>& arguments) {
    started.emplace_back(program, arguments);
    return true;
  });
  EXPECT_TRUE(workspace.openURL("wrenfold://notebook"));
  EXPECT_TRUE(workspace.openURL("WRENFOLD://Settings"));
  QDesktopServices::unsetUrlHandler("wrenfold");
  EXPECT_TRUE(catcher.urls.empty());
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].first, programBesideRunningProgram("wrenfold"));
  EXPECT_EQ(started[0].second, std::vector<std::string>{"wrenfold://notebook"});
  EXPECT_EQ(started[1].second, std::vector<std::string>{"WRENFOLD://Settings"});
}

TEST(QtWorkspace, TheAccessibilityPageAddressesShowTheHelpDialogInstead) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("x-apple.systempreferences", &catcher, "open");
  int helps = 0;
  QtWorkspace workspace([&helps] { ++helps; }, {}, [](const std::string&) { return true; });
  EXPECT_TRUE(workspace.openURL(
      "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility"));
  EXPECT_TRUE(workspace.openURL("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
  EXPECT_EQ(helps, 2);
  // Another pane is an ordinary address.
  workspace.openURL("x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars");
  QDesktopServices::unsetUrlHandler("x-apple.systempreferences");
  EXPECT_EQ(helps, 2);
  EXPECT_EQ(catcher.urls.size(), 1u);

  std::unique_ptr<QMessageBox> dialog = makeAccessibilityHelpDialog();
  EXPECT_EQ(dialog->text().toStdString(),
            "Wrenfold reads Caps Lock and types for you through the X11 display. Sign in to an X11 session (for "
            "example \"GNOME on Xorg\" or Xfce) to use the Vetch key; on a Wayland session only X11 windows can be "
            "reached.");
  EXPECT_EQ(dialog->standardButtons(), QMessageBox::Ok);
}

TEST(QtWorkspace, WhatTheDesktopCannotTellIsReportedAsUnknown) {
  QtWorkspace workspace;
  RunningApplication app{1, "x", "com.example.x"};
  EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
  EXPECT_FALSE(workspace.isRunning(app));
  EXPECT_EQ(workspace.knownBrowser(RunningApplication{2, "Firefox", "org.mozilla.firefox"}), std::nullopt);
  EXPECT_FALSE(workspace.activate(app));
  EXPECT_EQ(workspace.applicationPath("notion.id"), std::nullopt);
  EXPECT_FALSE(workspace.openApplication("/nowhere"));
  EXPECT_FALSE(workspace.accessibilityDisplayShouldReduceMotion());
}

}  // namespace
}  // namespace wf

#include "qt_workspace_test.moc"
