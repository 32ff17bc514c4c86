/*
 * Runs the remap against a fake xkbcomp whose server keymap is a string, with the saved files in a
 * real temporary folder. The remap's commands go to FakeProcessRunner, which passes them to
 * FakeServer::answer, and tests then compare the server's string, the files, the number of loads
 * and the captured log lines. Fixture wires these together and decides which process identities
 * count as running. The tests cover a full cycle, leftovers of a crash, a changed keymap, failed
 * applies and a failed restore.
 */
#include "platform/linux/xkb_caps_lock_remap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/linux/caps_lock_keymap.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// A minimal keymap text; the layout ends up in the symbols' name, so keymaps of different layouts
// compare unequal and "pc+fr" can be searched for.
std::string keymap(const std::string& capsSymbols, const std::string& layout = "us") {
  return "xkb_keymap {\nxkb_keycodes \"evdev\" {\n    <CAPS> = 66;\n};\nxkb_symbols \"pc+" + layout +
         "\" {\n    key <CAPS> { [ " + capsSymbols + " ] };\n    modifier_map Lock { <CAPS> };\n};\n};\n";
}

// xkbcomp against a server whose keymap is a string: "-xkb <display> -"
// prints it, "-w 0 <file> <display>" loads the file (its comment lines
// are not part of the keymap). Failures can be queued per use.
struct FakeServer {
  std::string keymap;
  int loads = 0;
  std::function<FakeProcessRunner::Outcome(const FakeProcessRunner::Invocation&)> failNextLoad;

  FakeProcessRunner::Outcome answer(const FakeProcessRunner::Invocation& invocation) {
    const auto& args = invocation.arguments;
    if (args.size() == 3 && args[0] == "-xkb") return CapturedOutput{keymap, ExitStatus::exited(0)};
    if (args.size() == 4 && args[0] == "-w") {
      // The exchange clears the hook before it is called, so one load fails and the next succeeds;
      // the failing one changes neither keymap nor loads.
      if (auto fail = std::exchange(failNextLoad, nullptr)) return fail(invocation);
      // The saved file begins with a header line that is cut here, so a restored keymap equals the
      // original text exactly.
      std::string text = test::readFile(args[2]);
      while (text.rfind("//", 0) == 0) text = text.substr(text.find('\n') + 1);
      keymap = text;
      ++loads;
      return CapturedOutput{{}, ExitStatus::exited(0)};
    }
    return CapturedOutput{{}, ExitStatus::exited(2)};
  }
};

struct Fixture {
  test::TempDir dir;
  FakeServer server{keymap("Caps_Lock"), 0, nullptr};
  FakeProcessRunner processes;
  DiagnosticCapture diagnostics;
  std::vector<ProcessIdentity> running;
  const ProcessIdentity self{::getpid(), 77};
  // Declared last so it is destroyed first: its destructor may still restore, which uses server,
  // processes and dir.
  std::unique_ptr<XkbCapsLockRemap> remap;

  explicit Fixture(std::string display = ":5") {
    processes.respondWith([this](const auto& invocation) { return server.answer(invocation); });
    // Identities other than self and those a test adds to running count as ended, which makes
    // their files leftovers.
    SavedKeymaps saved(dir / "run", self, [this](const ProcessIdentity& p) {
      return p == self || std::find(running.begin(), running.end(), p) != running.end();
    });
    remap = std::make_unique<XkbCapsLockRemap>(processes, std::move(saved), std::move(display));
  }
  std::string savedPath() const { return dir / ("run/keymap-" + std::to_string(::getpid()) + ".xkb"); }
};

TEST(XkbCapsLockRemap, RemapsAndRestoresTheServersKeymapExactly) {
  Fixture f;
  const std::string original = keymap("Caps_Lock");
  ASSERT_TRUE(f.remap->apply());
  EXPECT_TRUE(f.remap->isApplied());
  EXPECT_TRUE(CapsLockKeymap::isRemapped(f.server.keymap));
  // The file holds one header line with pid, start value and display, followed by the keymap as
  // read.
  EXPECT_EQ(test::readFile(f.savedPath()),
            "// Wrenfold keymap: pid " + std::to_string(::getpid()) + " start 77 display :5\n" + original);
  const auto calls = f.processes.invocations();
  // One read and one load; the edited file's name carries our pid.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].path, "/usr/bin/xkbcomp");
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-xkb", ":5", "-"}));
  EXPECT_EQ(calls[1].arguments,
            (std::vector<std::string>{"-w", "0", f.dir / ("run/remapped-" + std::to_string(::getpid()) + ".xkb"), ":5"}));
  EXPECT_EQ(::access(calls[1].arguments[2].c_str(), F_OK), -1) << "the edited keymap is not kept";

  // A second apply finds its remap in place.
  ASSERT_TRUE(f.remap->apply());
  // The second apply reads the keymap but loads nothing, so the count stays at 1.
  EXPECT_EQ(f.server.loads, 1);

  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.server.keymap, original);
  EXPECT_FALSE(f.remap->isApplied());
  EXPECT_EQ(::access(f.savedPath().c_str(), F_OK), -1);
  // Restoring again, or without a remap, loads nothing.
  ASSERT_TRUE(f.remap->restore());
  // One load from the first apply and one from the first restore make 2.
  EXPECT_EQ(f.server.loads, 2);
  EXPECT_TRUE(f.diagnostics.lines().empty());
}

TEST(XkbCapsLockRemap, AKeymapLeftBehindByACrashIsRestoredFirst) {
  Fixture f;
  // The crashed process left Caps Lock remapped on this display, and
  // another display's and a running instance's keymaps are not ours.
  f.server.keymap = *CapsLockKeymap::remapped(keymap("Caps_Lock", "de"));
  // Three files for three situations: 6000 has ended and used :5, 6001 has ended but used :6, 6002
  // used :5 but still runs. Only 6000 is to be restored.
  f.dir.write("run/keymap-6000.xkb", "// Wrenfold keymap: pid 6000 start 9 display :5\n" + keymap("Caps_Lock", "de"));
  f.dir.write("run/keymap-6001.xkb", "// Wrenfold keymap: pid 6001 start 9 display :6\n" + keymap("Caps_Lock", "fr"));
  f.running.push_back({6002, 3});
  f.dir.write("run/keymap-6002.xkb", "// Wrenfold keymap: pid 6002 start 3 display :5\n" + keymap("Caps_Lock", "it"));

  ASSERT_TRUE(f.remap->apply());
  EXPECT_EQ(f.diagnostics.lines(),
            std::vector<std::string>{"CapsLockRemapper: Caps Lock restored from the keymap left by process 6000"});
  EXPECT_EQ(::access((f.dir / "run/keymap-6000.xkb").c_str(), F_OK), -1);
  EXPECT_EQ(::access((f.dir / "run/keymap-6001.xkb").c_str(), F_OK), 0);
  EXPECT_EQ(::access((f.dir / "run/keymap-6002.xkb").c_str(), F_OK), 0);
  // The leftover was loaded before the keymap was read, so the German original is what this apply
  // saved.
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.server.keymap, keymap("Caps_Lock", "de")) << "the user's own keymap, not the remapped one";
}

TEST(XkbCapsLockRemap, ANewKeymapUnderTheRemapIsTakenAndRemapped) {
  Fixture f;
  ASSERT_TRUE(f.remap->apply());
  f.remap->keyboardMappingChanged(true);
  EXPECT_EQ(f.server.loads, 1) << "still remapped: nothing to do";

  // Another program loads a French layout; Caps Lock is Caps Lock again.
  f.server.keymap = keymap("Caps_Lock", "fr");
  f.remap->keyboardMappingChanged(false);
  EXPECT_TRUE(CapsLockKeymap::isRemapped(f.server.keymap));
  EXPECT_NE(f.server.keymap.find("pc+fr"), std::string::npos);
  EXPECT_EQ(f.diagnostics.lines(),
            std::vector<std::string>{"CapsLockRemapper: Caps Lock → F18 active again after a keymap change"});
  // The French keymap replaced the US one as the saved original, so restoring brings back French.
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.server.keymap, keymap("Caps_Lock", "fr"));

  // Not remapped: mapping changes are none of our business.
  f.processes.clearInvocations();
  f.remap->keyboardMappingChanged(false);
  EXPECT_TRUE(f.processes.invocations().empty());
}

TEST(XkbCapsLockRemap, FailuresAreReportedInTheRemappersWording) {
  using Invocation = FakeProcessRunner::Invocation;
  struct Case {
    const char* name;
    std::string display;
    std::function<void(Fixture&)> arrange;
    std::string applyError;
  };
  // The cases stop apply at different steps: the display check, starting xkbcomp, its exit status
  // on the read, the load, and the edit.
  const Case cases[] = {
      {"no display", "", [](Fixture&) {}, "No X11 display: Caps Lock can only be remapped in an X11 session"},
      {"xkbcomp missing", ":5", [](Fixture& f) { f.processes.willFailToStart(ENOENT); },
       "Failed to run xkbcomp: No such file or directory"},
      {"the keymap cannot be read", ":5", [](Fixture& f) { f.processes.willExit(ExitStatus::exited(1)); },
       "xkbcomp exited with status 1"},
      {"the edited keymap is refused", ":5",
       [](Fixture& f) {
         // The read still succeeds here, so the keymap has been saved and must be removed again
         // when the load fails.
         f.server.failNextLoad = [](const Invocation&) { return CapturedOutput{{}, ExitStatus::exited(1)}; };
       },
       "xkbcomp exited with status 1"},
      {"the keymap has no Caps Lock", ":5",
       [](Fixture& f) { f.server.keymap = "xkb_keymap {\nxkb_keycodes \"x\" {};\nxkb_symbols \"x\" {};\n};\n"; },
       "The keymap has no Caps Lock key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.display);
    const std::string before = f.server.keymap;
    c.arrange(f);
    auto applied = f.remap->apply();
    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().description(), c.applyError);
    EXPECT_FALSE(f.remap->isApplied());
    EXPECT_EQ(::access(f.savedPath().c_str(), F_OK), -1) << "nothing to restore, nothing saved";
  }
}

TEST(XkbCapsLockRemap, AFailedRestoreKeepsTheSavedKeymapForTheNextStart) {
  Fixture f;
  ASSERT_TRUE(f.remap->apply());
  // Set after apply, so it hits the load that restore makes.
  f.server.failNextLoad = [](const FakeProcessRunner::Invocation&) {
    return CapturedOutput{{}, ExitStatus::exited(1)};
  };
  auto restored = f.remap->restore();
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error().description(), "Failed to restore: xkbcomp exited with status 1");
  EXPECT_EQ(::access(f.savedPath().c_str(), F_OK), 0);
  // The flag survives the failure, which lets the second restore run; the hook is used up by then,
  // so its load succeeds.
  EXPECT_TRUE(f.remap->isApplied());
  ASSERT_TRUE(f.remap->restore());
  EXPECT_EQ(f.server.keymap, keymap("Caps_Lock"));
}

}  // namespace
}  // namespace wf
