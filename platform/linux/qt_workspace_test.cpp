#include "platform/linux/qt_workspace.h"

#include "platform/base/program_path.h"
#include "platform/linux/accessibility_help.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <algorithm>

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
TEST(QtWorkspace, AnAddressWhoseSchemeNoApplicationHandlesIsRefusedWithoutTryingAndFilesStillOpen) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("obsidian", &catcher, "open");
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  std::vector<std::string> asked;
  QtWorkspace workspace([] {}, {}, [&asked](const std::string& type) {
    asked.push_back(type);
    return false;
  });
  EXPECT_FALSE(workspace.openURL("obsidian://open?vault=Notes&file=Meetings%2Fstand-up.md"));
  EXPECT_FALSE(workspace.openURL("Obsidian://open?vault=Notes"));
  EXPECT_TRUE(workspace.openURL("file:///home/me/Notes/Meetings/stand-up.md"));
  QDesktopServices::unsetUrlHandler("obsidian");
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(asked, (std::vector<std::string>{"x-scheme-handler/obsidian", "x-scheme-handler/obsidian"}));
  EXPECT_EQ(catcher.urls, std::vector<std::string>{"file:///home/me/Notes/Meetings/stand-up.md"});
}

// Whether an application opens an address is asked of the desktop's MIME
// database without opening anything; a file counts only by its own type
// (or an alias of it), as the desktop's generic opener looks it up.
TEST(QtWorkspace, AnAddressCanBeOpenedWhenAnApplicationTakesItsSchemeOrTheFilesOwnType) {
  std::vector<std::string> asked;
  const QtWorkspace workspace([] {}, {}, [&asked](const std::string& type) {
    asked.push_back(type);
    return type == "text/plain" || type == "x-scheme-handler/https" || type == "text/x-markdown";
  });
  struct Case {
    const char* address;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/guides", true},
      {"obsidian://open?vault=Notes", false},
      {"file:///usr/share/doc/Wrenfold/guide.html", false},  // a plain-text editor is no browser
      {"file:///home/me/Notes/todo.txt", true},
      {"file:///home/me/Notes/stand-up.md", true},  // text/markdown's alias
      {"wrenfold://notebook", true},
      {"not an address", false},
  };
  for (const Case& c : cases) EXPECT_EQ(workspace.canOpenURL(c.address), c.opens) << c.address;
  EXPECT_TRUE(std::ranges::find(asked, "text/html") != asked.end());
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
