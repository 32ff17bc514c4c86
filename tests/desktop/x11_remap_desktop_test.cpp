// The Caps Lock remap on a real X server: only the Caps Lock key changes,
// and the keymap comes back exactly (xkbcomp's and xmodmap's views of it),
// at stop, on SIGINT and SIGTERM, after a crash at the next start, and the
// remap follows a keymap that another program loads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/posix/system_clock.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"
#include "tests/desktop/support/desktop_keymap.h"
#include "tests/desktop/support/desktop_process.h"
#include "tests/desktop/support/desktop_wait.h"

namespace wf::test {
namespace {

using Keymap = DesktopKeymap;

std::string folder() { return XkbCapsLockRemap::folderFromEnvironment("/tmp"); }

class RemapDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    before = Keymap::now();
    ASSERT_TRUE(before.capsIsCapsLock()) << before.keys;
  }
  void TearDown() override { EXPECT_EQ(Keymap::now(), before) << "the keymap was left changed"; }

  std::unique_ptr<X11Desktop> desktop() {
    return std::make_unique<X11Desktop>(
        X11Desktop::Services{.clock = clock, .mainQueue = mainQueue, .keymapFolder = folder()});
  }

  SystemClock clock;
  QtMainQueue mainQueue{clock};
  Keymap before;
};

TEST_F(RemapDesktopTest, OnlyCapsLockChangesAndTheKeymapComesBackExactly) {
  auto d = desktop();
  ASSERT_TRUE(d->capsLockRemap().apply());
  const Keymap remapped = Keymap::now();
  EXPECT_TRUE(remapped.capsSendsF18()) << remapped.keys;
  EXPECT_TRUE(remapped.lockIsEmpty()) << remapped.modifiers;
  // Every other key is as it was.
  auto otherKeys = [](std::string keys) {
    auto at = keys.find("keycode  66 =");
    return keys.erase(at, keys.find('\n', at) - at);
  };
  EXPECT_EQ(otherKeys(remapped.keys), otherKeys(before.keys));
  ASSERT_TRUE(d->capsLockRemap().restore());
  EXPECT_EQ(Keymap::now(), before);
}

TEST_F(RemapDesktopTest, SignalsRestoreAndAKilledProcessIsUndoneAtTheNextStart) {
  const char* holder = std::getenv("WF_REMAP_HOLDER");
  ASSERT_TRUE(holder);
  struct Case {
    const char* name;
    int signal;
    bool restores;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM, true}, {"SIGINT", SIGINT, true}, {"killed", SIGKILL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopProcess process(holder, {});
    ASSERT_TRUE(waitFor([&] { return process.find("remapped").has_value(); }));
    EXPECT_TRUE(Keymap::now().capsSendsF18());
    const pid_t pid = process.pid();
    process.stop(20, c.signal);
    if (c.restores) {
      EXPECT_TRUE(process.find("restored").has_value());
      EXPECT_EQ(Keymap::now(), before);
      continue;
    }
    // Killed: Caps Lock still sends F18 until the next start puts it back.
    EXPECT_TRUE(Keymap::now().capsSendsF18());
    DiagnosticCapture diagnostics;
    auto d = desktop();
    ASSERT_TRUE(d->capsLockRemap().apply());
    EXPECT_TRUE(diagnostics.contains("CapsLockRemapper: Caps Lock restored as process " + std::to_string(pid) +
                                     " left it"));
    ASSERT_TRUE(d->capsLockRemap().restore());
    EXPECT_EQ(Keymap::now(), before);
  }
}

TEST_F(RemapDesktopTest, AKeymapLoadedUnderTheRemapIsRemappedAgain) {
  DiagnosticCapture diagnostics;
  auto d = desktop();
  ASSERT_TRUE(d->capsLockRemap().apply());
  // Another program loads a layout; a new keyboard would bring its own
  // keymap the same way (Xvfb has no hot-plug).
  ASSERT_EQ(runDesktopTool("/usr/bin/setxkbmap", {"-layout", "us"}), "");
  EXPECT_TRUE(waitFor([&] {
    return diagnostics.contains("CapsLockRemapper: Caps Lock → F18 active again after a keymap change");
  }));
  EXPECT_TRUE(Keymap::now().capsSendsF18());
  ASSERT_TRUE(d->capsLockRemap().restore());
  EXPECT_TRUE(Keymap::now().capsIsCapsLock());
  // The keymap loaded meanwhile is the one restored.
  before = Keymap::now();
}

}  // namespace
}  // namespace wf::test
