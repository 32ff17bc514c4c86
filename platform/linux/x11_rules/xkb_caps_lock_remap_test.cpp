/*
 * Runs XkbCapsLockRemap against a keymap of one key held in memory, with real saved-key files in a
 * temporary folder. A test plays the X server or another program by setting fields of
 * FakeKeyAccess, calls apply, restore or keyboardMappingChanged, and then checks the key, the
 * count of writes, the files and the logged lines. RemapFixture ties these together and decides
 * which processes count as running.
 */
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Two calls with the same symbol give equal keys, so tests compare whole definitions; another
// symbol makes a key that a restore cannot confuse with the default.
CapsLockKey capsLock(std::uint32_t symbol = 0xFFE5) {
  CapsLockKey key;
  key.keycode = 66;
  key.groupInfo = 1;
  key.symbols = {symbol};
  key.actions = {std::array<unsigned char, 8>{0x03, 0x04, 0x02, 0x02, 0, 0, 0, 0}};
  key.modifiers = 0x02;
  return key;
}

// The server's keymap, as far as the Caps Lock key goes.
class FakeKeyAccess : public CapsLockKeyAccess {
 public:
  CapsLockKey key = capsLock();
  // Counts accepted writes only, as a refused one returns before the increment.
  int writes = 0;
  bool lockOn = false;
  // Each of these three, while set, makes its call fail with that text and change nothing; reset()
  // makes the call work again.
  std::optional<std::string> failReads;
  std::optional<std::string> failWrites;
  std::optional<std::string> failLock;

  std::expected<CapsLockKey, CapsLockRemapError> read() override {
    if (failReads) return std::unexpected(CapsLockRemapError{*failReads});
    return key;
  }
  std::expected<void, CapsLockRemapError> write(const CapsLockKey& written) override {
    if (failWrites) return std::unexpected(CapsLockRemapError{*failWrites});
    key = written;
    ++writes;
    return {};
  }
  std::expected<void, CapsLockRemapError> switchLockOff() override {
    if (failLock) return std::unexpected(CapsLockRemapError{*failLock});
    lockOn = false;
    return {};
  }
};

struct RemapFixture {
  test::TempDir dir;
  FakeKeyAccess access;
  DiagnosticCapture diagnostics;
  // Processes besides our own that count as alive. While it is empty, the saved file of any other
  // process on our display is one left behind.
  std::vector<ProcessIdentity> running;
  // The real pid goes into the file's name, and the fixed start value 77 makes its header line
  // predictable.
  const ProcessIdentity self{::getpid(), 77};
  // Declared last so that it is destroyed first: its destructor may still restore through
  // `access`, remove a file in `dir` and log a line.
  std::unique_ptr<XkbCapsLockRemap> remap;

  explicit RemapFixture(bool withDisplay = true) {
    // The lambda reads `running` when it is called, so a test can add a process after the fixture
    // is built. It holds `this`, so the fixture has to stay where it is.
    SavedCapsLockKeys saved(dir / "run", self, [this](const ProcessIdentity& p) {
      return p == self || std::find(running.begin(), running.end(), p) != running.end();
    });
    remap = std::make_unique<XkbCapsLockRemap>(withDisplay ? &access : nullptr, std::move(saved), ":5");
  }
  std::string savedPath() const { return dir / ("run/caps-lock-" + std::to_string(::getpid())); }
  // The leading :: is needed because the member `access` hides the POSIX function of that name.
  bool savedExists() const { return ::access(savedPath().c_str(), F_OK) == 0; }
};

TEST(XkbCapsLockRemap, RemapsTheKeyAndRestoresItExactly) {
  RemapFixture f;
  ASSERT_TRUE(f.remap->apply());
  EXPECT_TRUE(f.remap->isApplied());
  EXPECT_TRUE(f.access.key.sendsF18());
  // The header names pid, start and display, by which a later process tells whether the key is its
  // to restore; the definition follows on a line of its own.
  EXPECT_EQ(test::readFile(f.savedPath()), "// Wrenfold Caps Lock key: pid " + std::to_string(::getpid()) +
                                               " start 77 display :5\n" + capsLock().serialized() + "\n");
  // A second apply finds its remap in place.
  ASSERT_TRUE(f.remap->apply());
  EXPECT_EQ(f.access.writes, 1);

  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.access.key, capsLock());
  EXPECT_FALSE(f.remap->isApplied());
  EXPECT_FALSE(f.savedExists());
  // Restoring again, or without a remap, writes nothing.
  ASSERT_TRUE(f.remap->restore());
  // One write from the first apply and one from the first restore; the second call of each
  // returned early.
  EXPECT_EQ(f.access.writes, 2);
  EXPECT_TRUE(f.diagnostics.lines().empty());
}

// While Caps Lock sends F18 nothing can switch its lock off: a lock on
// when the key is remapped goes off, for good.
TEST(XkbCapsLockRemap, ALockOnAtTheRemapIsSwitchedOffAndStaysOff) {
  struct Case {
    const char* name;
    // Brings the fixture, whose lock is already on, to a finished remap by one of the two ways
    // that lead there.
    std::function<void(RemapFixture&)> remap;
  };
  const Case cases[] = {
      {"apply", [](RemapFixture& f) { ASSERT_TRUE(f.remap->apply()); }},
      {"a keymap loaded under the remap",
       [](RemapFixture& f) {
         ASSERT_TRUE(f.remap->apply());
         // The lock was switched on elsewhere (another keyboard), then a
         // layout loaded gave the key back its Caps Lock.
         f.access.lockOn = true;
         // The key no longer sends F18, so keyboardMappingChanged goes through the whole remap
         // again, the lock included.
         f.access.key = capsLock();
         f.remap->keyboardMappingChanged();
         ASSERT_TRUE(f.access.key.sendsF18());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemapFixture f;
    f.access.lockOn = true;
    c.remap(f);
    EXPECT_FALSE(f.access.lockOn);
    // restore writes the key's definition and leaves the lock alone, so the lock is still off
    // afterwards.
    ASSERT_TRUE(f.remap->restore());
    EXPECT_FALSE(f.access.lockOn);
  }

  // The lock cannot be changed: the remap holds, and the line says why
  // Caps Lock may still be on.
  RemapFixture f;
  f.access.lockOn = true;
  f.access.failLock = "the X server refused to change the lock (error 2)";
  ASSERT_TRUE(f.remap->apply());
  EXPECT_TRUE(f.access.key.sendsF18());
  EXPECT_EQ(f.diagnostics.lines(),
            std::vector<std::string>{
                "CapsLockRemapper: Failed to switch Caps Lock off: the X server refused to change the lock (error 2)"});

  // A failed remap leaves the lock to the key, which still toggles it.
  RemapFixture refused;
  // The refused write makes remap return before it reaches switchLockOff.
  refused.access.lockOn = true;
  refused.access.failWrites = "the X server refused it (error 2)";
  ASSERT_FALSE(refused.remap->apply());
  EXPECT_TRUE(refused.access.lockOn);
}

TEST(XkbCapsLockRemap, AKeyLeftBehindByACrashIsRestoredFirst) {
  RemapFixture f;
  // A crashed process left Caps Lock sending F18 on this display; another
  // display's and a running instance's saved keys are not ours to touch.
  CapsLockKey german = capsLock();
  german.symbols = {0xFFE5};
  german.virtualModifiers = 0x10;  // anything that tells it apart
  // The server still has the dead process's remap, so the user's key can come only from the file
  // 6000.
  f.access.key = german.sendingF18();
  f.dir.write("run/caps-lock-6000", "// Wrenfold Caps Lock key: pid 6000 start 9 display :5\n" + german.serialized() + "\n");
  f.dir.write("run/caps-lock-6001", "// Wrenfold Caps Lock key: pid 6001 start 9 display :6\n" + capsLock().serialized());
  f.running.push_back({6002, 3});
  f.dir.write("run/caps-lock-6002", "// Wrenfold Caps Lock key: pid 6002 start 3 display :5\n" + capsLock().serialized());
  // Right display and no running owner, but the text does not parse: it is logged and passed over,
  // and apply still succeeds.
  f.dir.write("run/caps-lock-6003", "// Wrenfold Caps Lock key: pid 6003 start 3 display :5\ngarbage\n");

  ASSERT_TRUE(f.remap->apply());
  // Compared in order and in full: 6000 is handled before 6003, and the files of 6001 and 6002
  // give no line.
  EXPECT_EQ(f.diagnostics.lines(),
            (std::vector<std::string>{"CapsLockRemapper: Caps Lock restored as process 6000 left it",
                                      "CapsLockRemapper: Failed to restore: unreadable saved key in " +
                                          (f.dir / "run/caps-lock-6003")}));
  EXPECT_NE(::access((f.dir / "run/caps-lock-6000").c_str(), F_OK), 0);
  EXPECT_EQ(::access((f.dir / "run/caps-lock-6001").c_str(), F_OK), 0);
  EXPECT_EQ(::access((f.dir / "run/caps-lock-6002").c_str(), F_OK), 0);
  // By the time apply read the key, the definition from 6000 was back in the keymap, so that is
  // what it kept as the original.
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.access.key, german) << "the user's own key, not the remapped one";
}

TEST(XkbCapsLockRemap, AKeymapChangedUnderTheRemapIsTakenAndRemapped) {
  RemapFixture f;
  ASSERT_TRUE(f.remap->apply());
  f.remap->keyboardMappingChanged();
  EXPECT_EQ(f.access.writes, 1) << "still remapped: nothing to do";

  // Another program loads a layout where the key is Control.
  f.access.key = capsLock(0xFFE3);
  // The Control key replaces the first definition as the original, which is why the restore below
  // gives back 0xFFE3 and not the Caps Lock from the start.
  f.remap->keyboardMappingChanged();
  EXPECT_TRUE(f.access.key.sendsF18());
  EXPECT_EQ(f.diagnostics.lines(),
            std::vector<std::string>{"CapsLockRemapper: Caps Lock → F18 active again after a keymap change"});
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.access.key, capsLock(0xFFE3));

  // Not remapped: mapping changes are none of our business.
  f.access.key = capsLock();
  // After the restore original_ is empty, so the call returns before it reads the key.
  f.remap->keyboardMappingChanged();
  EXPECT_EQ(f.access.key, capsLock());
}

TEST(XkbCapsLockRemap, FailuresAreReportedInTheRemappersWording) {
  struct Case {
    const char* name;
    // False hands the remap a null access, so apply fails before it reads or saves anything.
    bool withDisplay;
    std::function<void(RemapFixture&)> arrange;
    std::string applyError;
  };
  const Case cases[] = {
      {"no display", false, [](RemapFixture&) {}, "No X11 display: Caps Lock can only be remapped in an X11 session"},
      {"no XKB", true, [](RemapFixture& f) { f.access.failReads = "the X server has no XKB extension"; },
       "Failed to read the keymap: the X server has no XKB extension"},
      {"the change is refused", true, [](RemapFixture& f) { f.access.failWrites = "the X server refused it (error 2)"; },
       "Failed to change the keymap: the X server refused it (error 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemapFixture f(c.withDisplay);
    c.arrange(f);
    auto applied = f.remap->apply();
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().description(), c.applyError);
    EXPECT_FALSE(f.remap->isApplied());
    // Only the refused change had a file for a moment: remap saves before it writes and removes
    // the file when the write fails.
    EXPECT_FALSE(f.savedExists()) << "nothing to restore, nothing saved";
    EXPECT_EQ(f.access.key, capsLock());
  }
}

TEST(XkbCapsLockRemap, AFailedRestoreKeepsTheSavedKeyForTheNextStart) {
  RemapFixture f;
  ASSERT_TRUE(f.remap->apply());
  f.access.failWrites = "the X server refused it (error 2)";
  auto restored = f.remap->restore();
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error().description(), "Failed to restore: the X server refused it (error 2)");
  // The file and original_ both outlive the failure: the file serves a later process if this one
  // ends now, and original_ lets the second restore below succeed.
  EXPECT_TRUE(f.savedExists());
  EXPECT_TRUE(f.remap->isApplied());
  f.access.failWrites.reset();
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.access.key, capsLock());
}

}  // namespace
}  // namespace wf
