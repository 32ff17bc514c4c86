/*
 * Wires the X11 desktop, the keystrokes and the key interceptor together with an action object
 * that notes requests as text with a time. The constructor builds them in that order because the
 * later parts take services of the earlier ones. start() sets the interceptor going, and what it
 * asks of the application lands in the list that calls() and called() read.
 */
#include "tests/desktop/support/desktop_key_host.h"

#include <time.h>

#include <algorithm>

#include "app/dictation/testing/idle_push_to_talk.h"
#include "app/keys/shortcut_for_key.h"
#include "platform/base/diagnostics.h"
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"

namespace wf::test {

long long monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The cast comes before the multiplication so the product has 64 bits even where time_t is
  // narrower: 2 s and 5 ns give 2000000005.
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct DesktopKeyHost::Actions final : VetchKeyActions {
  std::vector<Shortcut> shortcuts;
  std::vector<Call> calls;
  IdlePushToTalk dictation_;

  // called() compares these texts whole, so a new wording here must be followed in the tests.
  void record(std::string what) { calls.push_back({std::move(what), monotonicNs()}); }

  const Shortcut* shortcutForKey(std::uint16_t keyCode) const override {
    return wf::shortcutForKey(shortcuts, keyCode);
  }
  PushToTalkController& dictation() override { return dictation_; }
  void setHasAccessibility(bool trusted) override { record(trusted ? "trusted" : "not trusted"); }
  void setVetchKeyDown(bool down) override { record(down ? "vetch down" : "vetch up"); }
  void toggleMenuPanel() override { record("toggle menu panel"); }
  void pasteMarkdownAsRichText(std::string_view target) override { record("paste markdown " + std::string(target)); }
  void insertCustomText(std::string_view text) override { record("insert custom text " + std::string(text)); }
  void openPicker(const Uuid&) override { record("open picker"); }
  void runAppleShortcut(std::string_view name, bool) override { record("run shortcut " + std::string(name)); }
  void secondaryClipboardCopy() override { record("secondary copy"); }
  void secondaryClipboardPaste() override { record("secondary paste"); }
  void saveSelectionToNotebook(bool) override { record("save to notebook"); }
  void openNotebook() override { record("open notebook"); }
  void saveSelectionWithComment() override { record("save with comment"); }
};

DesktopKeyHost::DesktopKeyHost() : actions_(std::make_shared<Actions>()) {
  // The user id keeps two users' folders apart: 1000 gives /tmp/wrenfold-1000.
  const std::string fallback = std::string("/tmp/wrenfold-") + std::to_string(::getuid());
  desktop_ = std::make_unique<X11Desktop>(X11Desktop::Services{
      .clock = clock_, .mainQueue = mainQueue_, .keymapFolder = XkbCapsLockRemap::folderFromEnvironment(fallback)});
  keystrokes_ = std::make_unique<Keystrokes>(Keystrokes::Services{
      desktop_->keySynthesizer(), desktop_->pasteboard(), mainQueue_, desktop_->workspace()});
  using A = ShortcutAction;
  // The first numbers are key codes, in the order the header names the keys: 2 is D, 17 T, 1 S, 40
  // K and 4 H. The last two repeat the code because they also send that key.
  actions_->shortcuts = {
      Shortcut(Uuid::random(), 2, "Date", A::insertDate("yyyy-MM-dd"), true),
      Shortcut(Uuid::random(), 17, "Snippet", A::insertCustomText("snippet"), true),
      Shortcut(Uuid::random(), 1, "Save", A::saveToNotebook(), true),
      Shortcut(Uuid::random(), 40, "Control-K", A::simulateKeyCombo(40, ModifierFlag::command), true),
      Shortcut(Uuid::random(), 4, "H itself", A::simulateKeyCombo(4, 0), true),
  };
  interceptor_ = std::make_unique<KeyInterceptor>(
      actions_, KeyInterceptor::Services{.eventTap = desktop_->eventTap(),
                                         .workspace = desktop_->workspace(),
                                         .capsLockRemap = desktop_->capsLockRemap(),
                                         .mainQueue = mainQueue_,
                                         .clock = clock_,
                                         .keystrokes = *keystrokes_,
                                         .timeZone = TimeZone::current()});
}

DesktopKeyHost::~DesktopKeyHost() {
  stop();
  DiagnosticCapture quiet;  // the interceptor stops once more as it goes
  // Reset by hand so that it goes while `quiet` still captures; left to the members' own
  // destruction, it would go after the capture had ended.
  interceptor_.reset();
}

std::expected<void, CapsLockRemapError> DesktopKeyHost::start() {
  // Applied here first for its error; the interceptor's own apply then
  // finds the key remapped already.
  auto remapped = desktop_->capsLockRemap().apply();
  {
    // The remapper's lines say what a test checks through the result.
    DiagnosticCapture quiet;
    // Runs even when the remap failed, so the caller must look at the returned result before
    // relying on Caps Lock.
    interceptor_->start();
  }
  return remapped;
}

void DesktopKeyHost::stop() {
  if (!interceptor_) return;
  {
    DiagnosticCapture quiet;
    interceptor_->stop();
  }
  (void)desktop_->capsLockRemap().restore();
}

// This is the live list: a later call may move its elements, so don't hold a pointer or iterator
// into it while the loop turns.
const std::vector<DesktopKeyHost::Call>& DesktopKeyHost::calls() const { return actions_->calls; }

// Searches everything noted since construction for the whole text: "vetch" does not find "vetch
// down".
bool DesktopKeyHost::called(const std::string& what) const {
  return std::any_of(actions_->calls.begin(), actions_->calls.end(), [&](const Call& c) { return c.what == what; });
}

}  // namespace wf::test
