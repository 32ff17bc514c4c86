/*
 * Runs the login item against real files in temporary folders. The tests register and unregister
 * through the public methods, or put a prepared entry in place first, and then look at the file
 * itself as well as at the answer. Exec quoting is checked on its own through the static methods,
 * which need no folder.
 */
#include "platform/linux/autostart_login_items.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Neither "config" nor "autostart" exists at first, so this also covers making the missing parent.
TEST(AutostartLoginItems, RegisteringWritesOurEntryAndUnregisteringRemovesIt) {
  test::TempDir dir;
  AutostartLoginItems items(dir / "config/autostart", "/opt/wrenfold/bin/wrenfold");
  EXPECT_FALSE(items.isRegistered());
  ASSERT_TRUE(items.registerApplication());
  EXPECT_TRUE(items.isRegistered());
  std::string text = test::readFile(items.entryPath());
  // The line breaks on both sides make this match a whole line, with a plain path left unquoted.
  EXPECT_NE(text.find("\nExec=/opt/wrenfold/bin/wrenfold\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nX-Wrenfold-LoginItem=com.wrenfold.app\n"), std::string::npos) << text;
  struct stat info {};
  ASSERT_EQ(::stat(items.entryPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  ASSERT_TRUE(items.unregisterApplication());
  EXPECT_FALSE(items.isRegistered());
  EXPECT_NE(::access(items.entryPath().c_str(), F_OK), 0);
  // Unregistering again is harmless.
  EXPECT_TRUE(items.unregisterApplication());
}

TEST(AutostartLoginItems, OnlyOurOwnEnabledEntryCounts) {
  struct Case {
    const char* name;
    std::string contents;
    bool registered;
  };
  // The marker alone decides whose entry it is; the last two cases add one line each to this text
  // to switch it off.
  const std::string ours = "[Desktop Entry]\nExec=wrenfold\nX-Wrenfold-LoginItem=com.wrenfold.app\n";
  const std::vector<Case> cases = {
      {"ours", ours, true},
      {"ours with CRLF lines", "[Desktop Entry]\r\nX-Wrenfold-LoginItem=com.wrenfold.app\r\n", true},
      {"someone else's", "[Desktop Entry]\nExec=wrenfold\n", false},
      {"hidden by the desktop", ours + "Hidden=true\n", false},
      {"switched off by the desktop", ours + "X-GNOME-Autostart-enabled=false\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so no entry is left over from the one before.
    test::TempDir dir;
    dir.write("autostart/wrenfold.desktop", c.contents);
    AutostartLoginItems items(dir / "autostart", "/usr/bin/wrenfold");
    EXPECT_EQ(items.isRegistered(), c.registered);
  }
}

TEST(AutostartLoginItems, SomeoneElsesEntryOrALinkIsLeftAlone) {
  test::TempDir dir;
  std::string path = dir.write("autostart/wrenfold.desktop", "[Desktop Entry]\nExec=other\n");
  AutostartLoginItems items(dir / "autostart", "/usr/bin/wrenfold");
  // Leaving a foreign entry alone is a success, not an error: there was nothing of ours to remove.
  EXPECT_TRUE(items.unregisterApplication());
  EXPECT_EQ(test::readFile(path), "[Desktop Entry]\nExec=other\n");

  test::TempDir linked;
  // The target does carry our marker, so only the link itself can be what makes the entry not
  // ours.
  std::string target = linked.write("ours.desktop", "[Desktop Entry]\nX-Wrenfold-LoginItem=com.wrenfold.app\n");
  linked.mkdir("autostart");
  ASSERT_EQ(::symlink(target.c_str(), (linked / "autostart/wrenfold.desktop").c_str()), 0);
  AutostartLoginItems throughLink(linked / "autostart", "/usr/bin/wrenfold");
  EXPECT_FALSE(throughLink.isRegistered());
  EXPECT_TRUE(throughLink.unregisterApplication());
  // access follows the link, so this shows that both the link and its target are still there.
  EXPECT_EQ(::access((linked / "autostart/wrenfold.desktop").c_str(), F_OK), 0);
}

TEST(AutostartLoginItems, ExecArgumentsAreQuotedAsTheFormatAsks) {
  struct Case {
    const char* path;
    const char* exec;
  };
  // For "/opt/$x/wf" the quoting puts one backslash before the dollar sign and the string escape
  // doubles it, so the entry holds two. A percent sign is doubled but is no reason to quote.
  const Case cases[] = {
      {"/usr/bin/wrenfold", "/usr/bin/wrenfold"},
      {"/home/a b/wrenfold", "\"/home/a b/wrenfold\""},
      {"/opt/$x/wf", "\"/opt/\\\\$x/wf\""},
      {"/opt/100%/wf", "/opt/100%%/wf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(AutostartLoginItems::execArgument(c.path), c.exec);
  }
  EXPECT_FALSE(AutostartLoginItems::entryText("/bad\npath"));
}

TEST(AutostartLoginItems, AFolderThatCannotBeMadeIsTheSystemsError) {
  test::TempDir dir;
  // With a file named "config" in the way, mkdir gives EEXIST for it, which is passed over, and
  // then ENOTDIR for "config/autostart", which is the error expected here.
  dir.write("config", "a file where the folder should be");
  AutostartLoginItems items(dir / "config/autostart", "/usr/bin/wrenfold");
  auto result = items.registerApplication();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, ENOTDIR);
}

}  // namespace
}  // namespace wf
