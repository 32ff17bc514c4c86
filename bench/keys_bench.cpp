// The cost of one key event inside the event tap's callback, with 100
// shortcuts: the Vetch key's press and release (one iteration is both), a
// key bound to a non-text action (open the notebook, the last of the 100,
// so the lookup walks the whole list), and a key with no shortcut (the
// lookup walks the whole list and finds none). The callback must return
// quickly or the system switches the tap off; these figures should stay far
// below a microsecond.
//
// Queued steps are dropped rather than run: what is measured is the
// callback's own work, including making the queued step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/dictation/testing/idle_push_to_talk.h"
#include "app/keys/key_interceptor.h"
#include "app/keys/shortcut_for_key.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/fake_caps_lock_remap.h"
#include "platform/fake/fake_event_tap.h"
#include "platform/fake/fake_key_synthesizer.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

constexpr std::uint16_t boundKey = 0;
constexpr std::uint16_t unboundKey = 5;

// A main queue that drops every step it is given.
class DroppingQueue final : public MainQueue {
 public:
  void async(std::function<void()> work) override { benchmark::DoNotOptimize(work); }
  WorkItem asyncAfter(double, std::function<void()> work) override {
    benchmark::DoNotOptimize(work);
    return {};
  }
  WorkItem asyncAtWallTime(Date, std::function<void()> work) override {
    benchmark::DoNotOptimize(work);
    return {};
  }
  RepeatingTimer scheduleRepeating(double, std::function<void()>) override { return {}; }
  bool isMainThread() const override { return true; }
};


class Actions final : public VetchKeyActions {
 public:
  Actions() {
    // 99 shortcuts on other keys, of every kind, then the bound key last.
    for (int i = 0; i < 99; ++i) {
      const auto keyCode = static_cast<std::uint16_t>(200 + i);
      ShortcutAction action = i % 3 == 0   ? ShortcutAction::insertCustomText("snippet " + std::to_string(i))
                               : i % 3 == 1 ? ShortcutAction::simulateKeyCombo(keyCode, 0x100000)
                                            : ShortcutAction::saveToNotebook();
      shortcuts.emplace_back(Uuid::random(), keyCode, "Shortcut", std::move(action), i % 7 != 0);
    }
    shortcuts.emplace_back(Uuid::random(), boundKey, "Open Notebook", ShortcutAction::openNotebook(), true);
  }

  std::vector<Shortcut> shortcuts;

  const Shortcut* shortcutForKey(std::uint16_t keyCode) const override {
    return wf::shortcutForKey(shortcuts, keyCode);
  }
  PushToTalkController& dictation() override { return dictation_; }
  void setHasAccessibility(bool) override {}
  void setVetchKeyDown(bool) override {}
  void toggleMenuPanel() override {}
  void pasteMarkdownAsRichText(std::string_view) override {}
  void insertCustomText(std::string_view) override {}
  void openPicker(const Uuid&) override {}
  void runAppleShortcut(std::string_view, bool) override {}
  void secondaryClipboardCopy() override {}
  void secondaryClipboardPaste() override {}
  void saveSelectionToNotebook(bool) override {}
  void openNotebook() override {}
  void saveSelectionWithComment() override {}

 private:
  IdlePushToTalk dictation_;
};

struct Fixture {
  // Destroying the interceptor restores Caps Lock, which prints a line.
  DiagnosticCapture quiet;
  ManualScheduler clock;
  DroppingQueue queue;
  FakeEventTap tap;
  FakeKeySynthesizer keys;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  FakeCapsLockRemap capsLock;
  Keystrokes keystrokes{{keys, pasteboard, queue, workspace}};
  std::shared_ptr<Actions> actions = std::make_shared<Actions>();
  KeyInterceptor interceptor{actions, {tap, workspace, capsLock, queue, clock, keystrokes, TimeZone::utc()}};

  Fixture() {
    // The hardware probe is the backend's; here F18 is simply held.
    interceptor.setF18Probe([] { return true; });
  }
};

void BM_VetchKeyPressAndRelease(benchmark::State& state) {
  Fixture f;
  double t = 0;
  for (auto _ : state) {
    // A second apart, so every release is a first tap, never a double tap.
    t += 1;
    benchmark::DoNotOptimize(f.interceptor.handleEvent({KeyEventType::keyDown, 79, false, 0, t, 0}));
    benchmark::DoNotOptimize(f.interceptor.handleEvent({KeyEventType::keyUp, 79, false, 0, t + 0.1, 0}));
  }
}
BENCHMARK(BM_VetchKeyPressAndRelease);

void heldKeyDown(benchmark::State& state, std::uint16_t keyCode) {
  Fixture f;
  f.interceptor.handleEvent({KeyEventType::keyDown, 79, false, 0, 0, 0});
  const KeyEvent event{KeyEventType::keyDown, keyCode, false, 0, 0.5, 0};
  for (auto _ : state) benchmark::DoNotOptimize(f.interceptor.handleEvent(event));
}

void BM_BoundKeyUnderVetchKey(benchmark::State& state) { heldKeyDown(state, boundKey); }
BENCHMARK(BM_BoundKeyUnderVetchKey);

void BM_UnboundKeyUnderVetchKey(benchmark::State& state) { heldKeyDown(state, unboundKey); }
BENCHMARK(BM_UnboundKeyUnderVetchKey);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
