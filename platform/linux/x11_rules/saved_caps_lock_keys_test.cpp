#include "platform/linux/x11_rules/saved_caps_lock_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(SavedCapsLockKeys, SavesPrivatelyWithTheOwnerAndTheDisplay) {
  test::TempDir dir;
  const std::string folder = dir / "run/wrenfold";
  SavedCapsLockKeys saved(folder, {4242, 77}, [](const ProcessIdentity&) { return true; });
  auto path = saved.save(":5.0", "keycode 66\n");
  ASSERT_TRUE(path) << path.error().description();
  EXPECT_EQ(*path, folder + "/caps-lock-4242");
  EXPECT_EQ(*path, saved.ownPath());
  EXPECT_EQ(test::readFile(*path), "// Wrenfold Caps Lock key: pid 4242 start 77 display :5\nkeycode 66\n");
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(path->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(SavedCapsLockKeys, KeymapsOfProcessesThatNoLongerRunAreLeftBehind) {
  test::TempDir dir;
  const ProcessIdentity self{4242, 77};
  const ProcessIdentity running{5000, 1};
  auto isRunning = [&](const ProcessIdentity& p) { return p == running || p == self; };
  struct File {
    const char* name;
    const char* contents;
    bool leftBehind;
  };
  const File files[] = {
      {"caps-lock-4242", "// Wrenfold Caps Lock key: pid 4242 start 77 display :5\nours now\n", false},
      {"caps-lock-4241", "// Wrenfold Caps Lock key: pid 4242 start 12 display :5\nan earlier process with our id\n", true},
      {"caps-lock-5000", "// Wrenfold Caps Lock key: pid 5000 start 1 display :5\nanother running instance\n", false},
      {"caps-lock-6000", "// Wrenfold Caps Lock key: pid 6000 start 9 display :5\ncrashed\n", true},
      {"caps-lock-6001", "// Wrenfold Caps Lock key: pid 6001 start 9 display :7\nanother display\n", false},
      {"caps-lock-6002", "no header\n", false},
      {"other", "// Wrenfold Caps Lock key: pid 6003 start 9 display :5\nnot our name\n", false},
  };
  for (const auto& file : files) dir.write(std::string("run/") + file.name, file.contents);
  SavedCapsLockKeys saved(dir / "run", self, isRunning);

  std::vector<std::string> found;
  for (const auto& left : saved.leftBehind(":5.0")) {
    found.push_back(left.path.substr(left.path.rfind('/') + 1));
    EXPECT_EQ(left.display, ":5");
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"caps-lock-4241", "caps-lock-6000"}));
  auto crashed = saved.leftBehind(":5");
  auto it = std::find_if(crashed.begin(), crashed.end(), [](const auto& s) { return s.owner.pid == 6000; });
  ASSERT_NE(it, crashed.end());
  EXPECT_EQ(it->contents, "crashed\n");
  EXPECT_EQ(it->owner, (ProcessIdentity{6000, 9}));

  EXPECT_TRUE(SavedCapsLockKeys(dir / "missing", self, isRunning).leftBehind(":5").empty());
}

TEST(SavedCapsLockKeys, ThisProcessRunsAndAReusedIdDoesNot) {
  const ProcessIdentity self = ProcessIdentity::current();
  EXPECT_EQ(self.pid, ::getpid());
  EXPECT_TRUE(ProcessIdentity::isRunning(self));
  EXPECT_FALSE(ProcessIdentity::isRunning({self.pid, self.startTime + 1}));
  EXPECT_FALSE(ProcessIdentity::isRunning({0, 0}));
}

TEST(SavedCapsLockKeys, DisplayNamesOfOneDisplayAgree) {
  struct Case {
    const char* display;
    const char* key;
  };
  const Case cases[] = {{":0", ":0"}, {":0.1", ":0"}, {"host:10.0", "host:10"}, {"[::1]:3.0", "[::1]:3"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(SavedCapsLockKeys::displayKey(c.display), c.key) << c.display;
}

}  // namespace
}  // namespace wf
