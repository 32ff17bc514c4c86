#include "platform/linux/qt_workspace.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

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
  QtWorkspace workspace;
  EXPECT_TRUE(workspace.openURL("wftest://open?vault=My%20Notes"));
  EXPECT_FALSE(workspace.openURL("not an address"));
  EXPECT_FALSE(workspace.openURL(""));
  QDesktopServices::unsetUrlHandler("wftest");
  EXPECT_EQ(catcher.urls, std::vector<std::string>{"wftest://open?vault=My%20Notes"});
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
