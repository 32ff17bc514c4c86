/*
 * Checks the interceptor against fake platform services in virtual time. A Harness turns a short
 * text script into key events, delivers them through the fake tap and collects two results: the
 * swallow-or-pass decision for each key event, and one ordered list of the calls that reached the
 * actions, the dictation controller or the frontmost application. Table-driven tests compare both
 * results with expected values; the remaining tests cover starting, stopping, destruction and a
 * replaced probe. One ManualScheduler is both main queue and clock, so queued work runs only when
 * a test advances it or runs it until idle.
 */
#include "app/keys/key_interceptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

using Calls = std::vector<std::string>;
using A = ShortcutAction;
using Remap = FakeCapsLockRemap::Call;

// Keys of the scripts, by name.
const std::map<std::string, std::uint16_t, std::less<>> keyCodesByName = {
    {"F18", 79}, {"A", 0}, {"S", 1}, {"D", 2}, {"F", 3}, {"H", 4}, {"G", 5}, {"Esc", 53}, {"Left", 123},
};

// The dispatch test expects this same text back in its openPicker call, so the two literals must
// agree.
const Uuid pickerGroup = *Uuid::parse("3F371127-B019-4006-84BB-D9EE98927E01");

// The shortcuts of the scripts: A opens the notebook, S saves to it, D
// inserts the date, F dictates, H posts H itself, the left arrow pastes the
// second clipboard; G and Escape have no shortcut.
std::vector<Shortcut> scriptShortcuts() {
  // The disabled shortcut shares key 0 with Open Notebook and stands before it. A lookup that took
  // the first match without regard to the enabled flag would run insertCustomText and fail the
  // scripts that press A.
  return {
      Shortcut(Uuid::random(), 0, "Disabled", A::insertCustomText("never"), false),
      Shortcut(Uuid::random(), 0, "Open Notebook", A::openNotebook(), true),
      Shortcut(Uuid::random(), 1, "Save", A::saveToNotebook(), true),
      Shortcut(Uuid::random(), 2, "Date", A::insertDate("yyyy-MM-dd"), true),
      Shortcut(Uuid::random(), 3, "Dictate", A::dictate(), true),
      Shortcut(Uuid::random(), 4, "H itself", A::simulateKeyCombo(4, 0), true),
      Shortcut(Uuid::random(), 123, "Second clipboard", A::secondaryClipboardPaste(), true),
  };
}

// The dictation controller as far as the interceptor drives it: the
// push-to-talk transitions on the scheduler's steady clock, and a begin
// step that starts recording at once.
class ScriptedDictation : public PushToTalkController {
 public:
  // The two lists belong to the RecordingActions object that owns this controller. Dictation
  // events go to the same list as the other calls, so scripts can check their order against each
  // other.
  ScriptedDictation(ManualScheduler& scheduler, Calls& calls, Calls& steps)
      : scheduler_(scheduler), calls_(calls), steps_(steps) {}

  PushToTalk pushToTalk() const override { return value_; }
  void setPushToTalk(PushToTalk value) override { value_ = value; }
  void handle(PushToTalkAction action) override {
    switch (action) {
      case PushToTalkAction::none:
        return;
      case PushToTalkAction::begin:
        calls_.push_back("dictation begin");
        // Recording begins in a queued step, so the key may already be up, or a recording may be
        // running, when the step gets its turn. The check at its top covers both. Recording time
        // is counted from the moment this step runs.
        scheduler_.async([this] {
          if (!value_.heldKey || value_.isRecording()) return;
          value_.recordingSince = scheduler_.steadySeconds();
          handle(PushToTalkAction::start);
        });
        return;
      case PushToTalkAction::start:
        calls_.push_back("dictation start");
        return;
      case PushToTalkAction::finish:
        calls_.push_back("dictation finish");
        return;
      case PushToTalkAction::discard:
        calls_.push_back("dictation discard");
        return;
    }
  }
  // The held key is forgotten before the recording stops, so a later key-up of it is no longer
  // taken as push-to-talk.
  void endHold() override {
    steps_.push_back("endHold");
    value_.heldKey.reset();
    handle(value_.stop(scheduler_.steadySeconds()));
  }
  // Unlike endHold(), this leaves the held key in place. The interceptor can then still recognise
  // the dictate key's key-up after F18 is up and swallow it, as the script that releases F18 first
  // expects.
  void vetchKeyReleased() override {
    steps_.push_back("vetchKeyReleased");
    handle(value_.stop(scheduler_.steadySeconds()));
  }
  void keyReleased(std::uint16_t keyCode) override {
    steps_.push_back("keyReleased " + std::to_string(keyCode));
    handle(value_.release(keyCode, scheduler_.steadySeconds()));
  }

 private:
  ManualScheduler& scheduler_;
  Calls& calls_;
  Calls& steps_;
  PushToTalk value_;
};

// Records calls as text instead of carrying them out. The nested controller keeps references to
// the two lists of this object, so the object has to stay where it was made; the tests hold it by
// shared pointer.
class RecordingActions : public VetchKeyActions {
 public:
  explicit RecordingActions(ManualScheduler& scheduler) : dictation_(scheduler, calls, dictationSteps) {}

  std::vector<Shortcut> shortcuts;
  Calls calls;
  Calls dictationSteps;  // what the interceptor asked of the controller

  const Shortcut* shortcutForKey(std::uint16_t keyCode) const override {
    // The qualified name is needed because this member hides the free function. Using that
    // function means the tests exercise the application's own lookup, not a copy of it.
    return wf::shortcutForKey(shortcuts, keyCode);
  }
  PushToTalkController& dictation() override { return dictation_; }
  void setHasAccessibility(bool trusted) override { calls.push_back(trusted ? "trusted" : "not trusted"); }
  void setVetchKeyDown(bool down) override { calls.push_back(down ? "vetch down" : "vetch up"); }
  void toggleMenuPanel() override { calls.push_back("toggle menu panel"); }
  void pasteMarkdownAsRichText(std::string_view target) override {
    calls.push_back("pasteMarkdownAsRichText " + std::string(target));
  }
  void insertCustomText(std::string_view text) override { calls.push_back("insertCustomText " + std::string(text)); }
  void openPicker(const Uuid& groupID) override { calls.push_back("openPicker " + groupID.string()); }
  void runAppleShortcut(std::string_view name, bool captureSelection) override {
    calls.push_back("runAppleShortcut " + std::string(name) + (captureSelection ? " capturing" : ""));
  }
  void secondaryClipboardCopy() override { calls.push_back("secondaryClipboardCopy"); }
  void secondaryClipboardPaste() override { calls.push_back("secondaryClipboardPaste"); }
  void saveSelectionToNotebook(bool highlighted) override {
    calls.push_back(highlighted ? "saveSelectionToNotebook highlighted" : "saveSelectionToNotebook");
  }
  void openNotebook() override { calls.push_back("openNotebook"); }
  void saveSelectionWithComment() override { calls.push_back("saveSelectionWithComment"); }

 private:
  ScriptedDictation dictation_;
};

// The interceptor on fakes, started, with the shortcuts above. Keys we post
// at the HID location come back through the tap, as they do on a real
// system; what the frontmost application receives of our posts is recorded
// among the calls ("pasted <clipboard text>" for Command-V).
struct Harness {
  // 2024-05-06 12:53:20 UTC, a Monday of ISO week 19.
  ManualScheduler scheduler{Date::fromUnix(1715000000)};
  FakeEventTap tap;
  FakeKeySynthesizer keys;
  FakePasteboard pasteboard;
  FakeWorkspace workspace;
  FakeCapsLockRemap capsLock;
  DiagnosticCapture diagnostics;
  // Members are initialised in the order of their declaration, so the fakes passed here must be
  // declared above this line.
  Keystrokes keystrokes{{keys, pasteboard, scheduler, workspace}};
  std::shared_ptr<RecordingActions> actions = std::make_shared<RecordingActions>(scheduler);
  // Declared last and therefore destroyed first: its destructor calls stop(), which still uses the
  // tap, the remap and the actions.
  std::unique_ptr<KeyInterceptor> interceptor;

  enum class Start { yes, no };

  explicit Harness(std::vector<Shortcut> shortcuts = scriptShortcuts(), Start start = Start::yes) {
    actions->shortcuts = std::move(shortcuts);
    keys.routeHidPostsThrough(&tap);
    keys.setApplicationReaction([this](const SyntheticKeyEvent& event) {
      // Only the key-down of Command-V is recorded, so one paste gives one entry. The pasteboard
      // is read at that moment, which is the text an application would receive.
      if (event.keyCode == Keystrokes::keyV && event.flags == modifier_flags::command) {
        if (event.keyDown) actions->calls.push_back("pasted " + pasteboard.string().value_or("(nothing)"));
        return;
      }
      std::ostringstream line;
      line << "app got key " << event.keyCode << (event.keyDown ? " down" : " up");
      // Flags appear in hexadecimal and only when some are set. Command with Shift gives "app got
      // key 5 down flags 120000", while a plain key ends after "down" or "up".
      if (event.flags) line << " flags " << std::hex << event.flags;
      actions->calls.push_back(line.str());
    });
    // The scheduler serves as both main queue and wall clock, and the time zone is fixed to UTC,
    // so the inserted dates and times do not depend on the machine that runs the tests.
    interceptor = std::make_unique<KeyInterceptor>(
        actions, KeyInterceptor::Services{.eventTap = tap,
                                          .workspace = workspace,
                                          .capsLockRemap = capsLock,
                                          .mainQueue = scheduler,
                                          .clock = scheduler,
                                          .keystrokes = keystrokes,
                                          .timeZone = TimeZone::utc()});
    // Tests of start() and stop() leave here with a constructed but idle interceptor. The others
    // continue with a running one, and with the "trusted" report already delivered and cleared, so
    // their expected calls begin with the first scripted key.
    if (start == Start::no) return;
    interceptor->start();
    scheduler.runUntilIdle();
    actions->calls.clear();
  }

  // Time does not run backwards: a step earlier than the current time is played at once, though
  // its event still carries the written timestamp. A second script on the same harness should
  // therefore start after the end of the first, including its last half second.
  void advanceTo(double t) {
    if (t > scheduler.steadySeconds()) scheduler.advance(t - scheduler.steadySeconds());
  }

  // Plays a script of space-separated steps "<what>@<seconds>[,modifier...]":
  // <key>v (down), <key>r (auto-repeated down), <key>^ (up), <key>~ (flags
  // changed); wake, timeout and userinput (the system disabled the tap);
  // F18lost (F18 comes up in hardware without an event). Modifiers: shift,
  // ctrl, opt, cmd, caps, fn, numpad. Returns one letter per key event:
  // S swallowed, P passed. Queued work runs as virtual time reaches each
  // step, and for half a second more at the end.
  std::string play(std::string_view script) {
    std::string decisions;
    std::istringstream steps{std::string(script)};
    std::string step;
    while (steps >> step) {
      const auto at = step.find('@');
      std::string what = step.substr(0, at);
      std::string rest = step.substr(at + 1);
      std::vector<std::string> parts;
      std::istringstream fields(rest);
      for (std::string part; std::getline(fields, part, ',');) parts.push_back(part);
      const double t = std::stod(parts.at(0));
      std::uint64_t flags = 0;
      for (std::size_t i = 1; i < parts.size(); ++i) {
        static const std::map<std::string, std::uint64_t> flagsByName = {
            {"shift", ModifierFlag::shift}, {"ctrl", ModifierFlag::control},       {"opt", ModifierFlag::option},
            {"cmd", ModifierFlag::command}, {"caps", ModifierFlag::capsLock},      {"fn", ModifierFlag::function},
            {"numpad", ModifierFlag::numericPad}};
        flags |= flagsByName.at(parts[i]);
      }
      // Time moves before the event is delivered, so work queued by earlier steps has run by then.
      // A dictation begun at 0.1, for example, is already recording when the key comes up at 0.3.
      advanceTo(t);
      if (what == "wake") {
        workspace.simulateWake();
      } else if (what == "timeout") {
        tap.disableTaps(KeyEventType::tapDisabledByTimeout, t);
      } else if (what == "userinput") {
        tap.disableTaps(KeyEventType::tapDisabledByUserInput, t);
      } else if (what == "F18lost") {
        // Changes only what the hardware probe reports. The interceptor learns of it with the next
        // key-down, when it asks the probe.
        tap.setKeyPhysicallyDown(79, false);
      } else {
        // The last character is the operation and everything before it the key name, so "Esc^" is
        // Escape going up. The named steps must be compared first, or "wake" would be read as a
        // key called "wak". A "v" needs no branch below, since the event starts out as a plain
        // key-down.
        const char op = what.back();
        const std::uint16_t keyCode = keyCodesByName.at(what.substr(0, what.size() - 1));
        KeyEvent event{KeyEventType::keyDown, keyCode, false, flags, t, 0};
        if (op == '^') event.type = KeyEventType::keyUp;
        if (op == 'r') event.isAutoRepeat = true;
        // A flags-changed event does not say whether the key went down or up, so the hardware
        // state is flipped before delivery. Two "F18~" steps in a row are then a press and a
        // release.
        if (op == '~') {
          event.type = KeyEventType::flagsChanged;
          tap.setKeyPhysicallyDown(keyCode, !tap.isKeyPhysicallyDown(keyCode));
        }
        decisions += tap.deliver(event) == TapDecision::swallow ? 'S' : 'P';
      }
    }
    scheduler.advance(0.5);
    return decisions;
  }
};

struct Script {
  const char* name;
  const char* steps;
  const char* decisions;
  Calls calls;
};

const Script scripts[] = {
    {"tap", "F18v@0 F18^@0.1", "SS", {"vetch down", "vetch up"}},
    {"hold without a key", "F18v@0 F18r@0.5 F18r@0.6 F18^@2", "SSSS", {"vetch down", "vetch up"}},
    {"double tap just under the interval toggles the menu panel",
     "F18v@0 F18^@0.25 F18v@0.4 F18^@0.5999",
     "SSSS",
     {"vetch down", "vetch up", "vetch down", "toggle menu panel", "vetch up"}},
    {"double tap exactly at the interval does not toggle",
     "F18v@0 F18^@0.25 F18v@0.4 F18^@0.6",
     "SSSS",
     {"vetch down", "vetch up", "vetch down", "vetch up"}},
    {"a third quick release starts a new pending tap",
     "F18v@0 F18^@0.1 F18v@0.2 F18^@0.3 F18v@0.4 F18^@0.5",
     "SSSSSS",
     {"vetch down", "vetch up", "vetch down", "toggle menu panel", "vetch up", "vetch down", "vetch up"}},
    {"a hold that ran a shortcut clears the pending tap",
     "F18v@0 F18^@0.05 F18v@0.1 Av@0.12 A^@0.15 F18^@0.2 F18v@0.3 F18^@0.35 F18v@0.4 F18^@0.5",
     "SSSSSSSSSS",
     {"vetch down", "vetch up", "vetch down", "openNotebook", "vetch up", "vetch down", "vetch up", "vetch down",
      "toggle menu panel", "vetch up"}},
    {"a key without a shortcut is swallowed, its key-up passes, the hold stays bare",
     "F18v@0 Gv@0.05 G^@0.1 F18^@0.15 F18v@0.2 F18^@0.3",
     "SSPSSS",
     {"vetch down", "vetch up", "vetch down", "toggle menu panel", "vetch up"}},
    {"other modifiers held pass the key untouched",
     "F18v@0 Av@0.1,shift A^@0.11,shift Av@0.2,ctrl A^@0.21,ctrl Av@0.3,opt A^@0.31,opt Av@0.4,cmd A^@0.41,cmd "
     "F18^@0.5",
     "SPPPPPPPPS",
     {"vetch down", "vetch up"}},
    {"function-key, numeric-pad and Caps Lock flags do not block",
     "F18v@0 Leftv@0.1,fn,numpad Left^@0.15,fn,numpad Av@0.2,caps A^@0.25,caps F18^@2",
     "SSSSSS",
     {"vetch down", "secondaryClipboardPaste", "openNotebook", "vetch up"}},
    {"keys pass while the Vetch key is up", "Av@0 A^@0.1 Escv@0.2 Esc^@0.3", "PPPP", {}},
    {"auto-repeat of a date key inserts on every key-down",
     "F18v@0 Dv@0.1 Dr@0.2 Dr@0.3 D^@0.35 F18^@0.4",
     "SSSSSS",
     {"vetch down", "pasted 2024-05-06", "pasted 2024-05-06", "pasted 2024-05-06", "vetch up"}},
    {"auto-repeat of a save runs it once",
     "F18v@0 Sv@0.1 Sr@0.2 Sr@0.3 S^@0.35 F18^@0.4",
     "SSSSSS",
     {"vetch down", "saveSelectionToNotebook", "vetch up"}},
    {"modifier changes of F18 press and release", "F18~@0 F18~@0.1", "SS", {"vetch down", "vetch up"}},
    {"a key-up of F18 without a press is a release",
     "F18^@0 F18^@0.1",
     "SS",
     {"vetch up", "toggle menu panel", "vetch up"}},
    {"tap disabled by time-out resets the hold",
     "F18v@0 timeout@0.1 Av@0.2 A^@0.25 F18^@0.3",
     "SPPS",
     {"vetch down", "vetch up", "vetch up"}},
    {"tap disabled by user input resets the hold",
     "F18v@0 userinput@0.1 Av@0.2 A^@0.25 F18^@0.3",
     "SPPS",
     {"vetch down", "vetch up", "vetch up"}},
    {"after wake the Vetch key reads as up", "F18v@0 wake@600 Av@600.1 A^@600.2", "SPP", {"vetch down", "vetch up"}},
    {"a missed release resets on the next key",
     "F18v@0 F18lost@1 Av@1.1 A^@1.2",
     "SPP",
     {"vetch down", "vetch up"}},
    {"Escape while not recording goes to the lookup",
     "F18v@0 Escv@0.1 Esc^@0.15 F18^@0.2",
     "SSPS",
     {"vetch down", "vetch up"}},
    {"push-to-talk press and release",
     "F18v@0 Fv@0.1 Fr@0.2 Fr@0.3 F^@0.8 F18^@1",
     "SSSSSS",
     {"vetch down", "dictation begin", "dictation start", "dictation finish", "vetch up"}},
    {"push-to-talk shorter than the minimum hold is discarded",
     "F18v@0 Fv@0.1 F^@0.3 F18^@1",
     "SSSS",
     {"vetch down", "dictation begin", "dictation start", "dictation discard", "vetch up"}},
    {"releasing the Vetch key first ends the recording; the dictate key-up is swallowed",
     "F18v@0 Fv@0.1 F18^@0.6 F^@0.7 F18v@2 Fv@2.1 F^@2.2 F18^@2.3",
     "SSSSSSSS",
     {"vetch down", "dictation begin", "dictation start", "dictation finish", "vetch up", "vetch down",
      "dictation begin", "dictation start", "dictation discard", "vetch up"}},
    {"Escape while recording discards and is swallowed",
     "F18v@0 Fv@0.1 Escv@0.5 Esc^@0.55 F^@0.6 F18^@0.7",
     "SSSPSS",
     {"vetch down", "dictation begin", "dictation start", "dictation discard", "vetch up"}},
    {"a key combination bound to its own key reaches the application once",
     "F18v@0 Hv@0.1 H^@0.15 F18^@0.2",
     "SSSS",
     {"vetch down", "app got key 4 down", "app got key 4 up", "vetch up"}},
};

TEST(KeyInterceptorTest, Scripts) {
  // The script for a gap of exactly the interval works only if the subtraction gives the very same
  // double as the constant. Should rounding make it smaller, that script would toggle the panel,
  // so a changed interval needs new script times as well.
  static_assert(0.6 - 0.25 == KeyInterceptor::doubleTapInterval);
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    // Each script gets its own harness, so no pending tap, held key or virtual time carries over
    // from the script before.
    Harness h;
    EXPECT_EQ(h.play(script.steps), script.decisions);
    EXPECT_EQ(h.actions->calls, script.calls);
    // Whatever happened, the tap ends enabled and installed.
    EXPECT_TRUE(h.tap.isTapEnabled());
    // The last half second of play() must have emptied the queue; a step left behind would mean
    // that the list compared above was incomplete.
    EXPECT_EQ(h.scheduler.pendingCount(), 0u);
  }
}

// Looks at what the interceptor asks of the controller, not at the dictation events that result. A
// release is passed on even when nothing is being recorded.
TEST(KeyInterceptorTest, DictationHearsEveryReleaseAndReset) {
  struct Case {
    const char* name;
    const char* steps;
    Calls dictationSteps;
  };
  // In the third case F18 goes up while F is still the held key. The press at 0.3 ends that old
  // hold and then passes, because F18 is up; the repeat and the key-up after it find no held key,
  // so "keyReleased 3" appears once. In the last case each of the three resets ends the hold,
  // although F18 never sends a key-up.
  const Case cases[] = {
      {"Vetch key releases", "F18v@0 F18^@0.1 F18^@0.2", {"vetchKeyReleased", "vetchKeyReleased"}},
      {"the held key's key-up", "F18v@0 Fv@0.1 Fr@0.2 F^@0.5", {"keyReleased 3"}},
      {"a new press of the held key after the Vetch key went up",
       "F18v@0 Fv@0.1 F18^@0.2 Fv@0.3 Fr@0.35 F^@0.4",
       {"vetchKeyReleased", "keyReleased 3"}},
      {"reset by time-out, wake and a missed release", "F18v@0 timeout@1 F18v@2 wake@3 F18v@4 F18lost@5 Av@5.1",
       {"endHold", "endHold", "endHold"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.actions->dictationSteps.clear();
    h.play(c.steps);
    EXPECT_EQ(h.actions->dictationSteps, c.dictationSteps);
  }
}

// Each action, run by a key-down under the Vetch key, then by two
// auto-repeated key-downs of the same key.
TEST(KeyInterceptorTest, DispatchesEveryActionAndRepeatsOnlyThoseThatMay) {
  struct Case {
    const char* name;
    ShortcutAction action;
    Calls calls;  // of one key-down
    bool repeats;
  };
  // The dictate row lists both begin and start, because the queued begin step runs within the half
  // second at the end of play(). Its repeats stay silent: the interceptor swallows them as repeats
  // of the held key before it looks for a shortcut.
  const Case cases[] = {
      {"insert date", A::insertDate("yyyy-MM-dd"), {"pasted 2024-05-06"}, true},
      {"insert time", A::insertTime("HH:mm"), {"pasted 12:53"}, true},
      {"insert date and time", A::insertDateTime("yyyy-MM-dd HH:mm:ss"), {"pasted 2024-05-06 12:53:20"}, true},
      {"insert ISO week", A::insertISOWeek(), {"pasted W19"}, true},
      {"insert ISO 8601", A::insertISO8601(), {"pasted 2024-05-06T12:53:20Z"}, true},
      {"paste plain text", A::pastePlainText(), {"pasted plain"}, true},
      {"paste Markdown as rich text", A::pasteMarkdownAsRichText("slack"), {"pasteMarkdownAsRichText slack"}, true},
      {"insert custom text", A::insertCustomText("hello"), {"insertCustomText hello"}, true},
      {"second clipboard copy", A::secondaryClipboardCopy(), {"secondaryClipboardCopy"}, false},
      {"second clipboard paste", A::secondaryClipboardPaste(), {"secondaryClipboardPaste"}, true},
      {"save to notebook", A::saveToNotebook(), {"saveSelectionToNotebook"}, false},
      {"save highlighted", A::saveToNotebookHighlighted(), {"saveSelectionToNotebook highlighted"}, false},
      {"open notebook", A::openNotebook(), {"openNotebook"}, true},
      {"save with comment", A::saveWithComment(), {"saveSelectionWithComment"}, false},
      {"open picker", A::openPicker(pickerGroup), {"openPicker 3F371127-B019-4006-84BB-D9EE98927E01"}, true},
      {"key combination", A::simulateKeyCombo(5, modifier_flags::command | modifier_flags::shift),
       {"app got key 5 down flags 120000", "app got key 5 up flags 120000"}, true},
      {"Apple Shortcut", A::runAppleShortcut("Resize", true), {"runAppleShortcut Resize capturing"}, false},
      {"dictate", A::dictate(), {"dictation begin", "dictation start"}, false},
  };
  // Ties the table to the number of actions, so adding an action without a row here fails the
  // test.
  EXPECT_EQ(std::size(cases), std::size_t(ShortcutAction::caseCount));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({Shortcut(Uuid::random(), 0, c.name, c.action, true)});
    // The pasteboard offers the same text as HTML and as plain text. The plain-text paste is
    // expected to deliver "plain", without the tags.
    h.pasteboard.simulateOtherAppWrite({PasteboardItem{{{"text/html", "<b>plain</b>"}, {"text/plain", "plain"}}}});
    // Neither key is released, so the hold is still in force when the repeats are played below.
    EXPECT_EQ(h.play("F18v@0 Av@0.1"), "SS");
    Calls once = c.calls;
    once.insert(once.begin(), "vetch down");
    EXPECT_EQ(h.actions->calls, once);
    EXPECT_TRUE(h.interceptor->vetch().usedWhileDown);

    // The first script ended at 0.6, half a second after its last step, so the repeats have to
    // come later than that. F18 is not pressed again, and no second "vetch down" is expected.
    EXPECT_EQ(h.play("Ar@0.7 Ar@0.8"), "SS");
    // For an action that repeats, the expected list is the first press plus two more copies of its
    // calls; for the others it stays as it was after the first press.
    Calls repeated = once;
    if (c.repeats)
      for (int i = 0; i < 2; ++i) repeated.insert(repeated.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(h.actions->calls, repeated);
    // Compares the rule itself with the behaviour just observed, so the table's flag has to match
    // both.
    EXPECT_EQ(KeyInterceptor::runsOnAutoRepeat(c.action), c.repeats);
  }
}

TEST(KeyInterceptorTest, StartAppliesTheRemapThenTapsOnce) {
  Harness h({}, Harness::Start::no);
  // The remap is in force before the tap exists.
  h.capsLock.onApply([&] { EXPECT_FALSE(h.tap.hasTap()); });
  // The second call must do nothing, which the counts below show: one tap and one apply.
  h.interceptor->start();
  h.interceptor->start();
  EXPECT_TRUE(h.interceptor->isRunning());
  EXPECT_EQ(h.tap.tapsCreated(), 1);
  EXPECT_TRUE(h.tap.isTapEnabled());
  EXPECT_TRUE(h.workspace.hasWakeObservers());
  EXPECT_EQ(h.capsLock.calls(), std::vector<Remap>{Remap::apply});
  EXPECT_TRUE(h.actions->calls.empty());  // reported on the main queue, later
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.actions->calls, Calls{"trusted"});

  // Stops while F18 is held. The state is cleared within stop(), but the reports are still queued;
  // since the interceptor still exists, both the key down and the key up arrive once the queue
  // runs.
  h.tap.keyDown(79, 0);
  h.interceptor->stop();
  EXPECT_FALSE(h.interceptor->isRunning());
  EXPECT_FALSE(h.tap.hasTap());
  EXPECT_FALSE(h.workspace.hasWakeObservers());
  EXPECT_FALSE(h.interceptor->vetch().isDown);
  EXPECT_EQ(h.capsLock.calls(), (std::vector<Remap>{Remap::apply, Remap::restore}));
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.actions->calls, (Calls{"trusted", "vetch down", "vetch up"}));
  EXPECT_EQ(h.diagnostics.lines(),
            (Calls{"CapsLockRemapper: Caps Lock → F18 active", "CapsLockRemapper: Caps Lock restored"}));

  // Stopped, keys reach applications untouched; stopping again restores again.
  EXPECT_EQ(h.tap.keyDown(79, 1), TapDecision::pass);
  // There is no tap to remove this time, yet stop() restores Caps Lock again.
  h.interceptor->stop();
  EXPECT_EQ(h.capsLock.calls(), (std::vector<Remap>{Remap::apply, Remap::restore, Remap::restore}));
}

TEST(KeyInterceptorTest, StopWithoutStartResetsAndRestoresCapsLock) {
  Harness h({}, Harness::Start::no);
  // Without a preceding start, stop() still resets, which ends a hold and reports the key up, and
  // it restores the remap.
  h.interceptor->stop();
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.actions->calls, Calls{"vetch up"});
  EXPECT_EQ(h.actions->dictationSteps, Calls{"endHold"});
  EXPECT_EQ(h.capsLock.calls(), std::vector<Remap>{Remap::restore});
  EXPECT_EQ(h.diagnostics.lines(), Calls{"CapsLockRemapper: Caps Lock restored"});
}

TEST(KeyInterceptorTest, TapThatCannotBeCreatedIsReported) {
  // Also what a system without a keyboard backend looks like.
  Harness h({}, Harness::Start::no);
  // With no tap to be had, start() leaves before it registers for wake, so the only traces are the
  // applied remap and the "not trusted" report.
  h.tap.setTapCreationFails(true);
  h.interceptor->start();
  h.scheduler.runUntilIdle();
  EXPECT_FALSE(h.interceptor->isRunning());
  EXPECT_FALSE(h.workspace.hasWakeObservers());
  EXPECT_EQ(h.actions->calls, Calls{"not trusted"});
  // The remap stays applied until stop.
  EXPECT_EQ(h.capsLock.calls(), std::vector<Remap>{Remap::apply});
  EXPECT_EQ(h.diagnostics.lines(), Calls{"CapsLockRemapper: Caps Lock → F18 active"});

  // A later start tries again.
  h.tap.setTapCreationFails(false);
  // The failed attempt left no tap behind, so start() does not take the interceptor for running
  // and goes through all of its steps again.
  h.interceptor->start();
  h.scheduler.runUntilIdle();
  EXPECT_TRUE(h.interceptor->isRunning());
  EXPECT_EQ(h.actions->calls, (Calls{"not trusted", "trusted"}));
}

TEST(KeyInterceptorTest, DestroyingStopsAndLeavesQueuedStepsInert) {
  Harness h;
  // The scheduler is not advanced between these presses and the destruction, so their steps are
  // still waiting in the queue.
  h.tap.keyDown(79, 0);
  h.tap.keyDown(0, 0.1);  // openNotebook queued
  h.interceptor.reset();
  EXPECT_FALSE(h.tap.hasTap());
  EXPECT_EQ(h.capsLock.calls(), (std::vector<Remap>{Remap::apply, Remap::restore}));
  // Runs the queue after the interceptor is gone. The key-down report, the notebook step and the
  // key-up report queued by the destructor's own stop() must all come to nothing.
  h.scheduler.advance(1);
  EXPECT_TRUE(h.actions->calls.empty());
}

TEST(KeyInterceptorTest, WithoutItsControllerTheVetchKeyIsFollowedButDoesNothing) {
  Harness h;
  std::weak_ptr<RecordingActions> weak = h.actions;
  // Drops the only strong reference. The assertion below then also shows that the interceptor does
  // not keep its actions alive.
  h.actions.reset();
  ASSERT_TRUE(weak.expired());
  // The harness itself still uses its actions pointer, so it gets a fresh object, which should
  // stay without calls.
  h.actions = std::make_shared<RecordingActions>(h.scheduler);  // not the interceptor's
  // A is swallowed because perform() swallows even when the actions are gone. Its key-up passes,
  // since without the actions no shortcut can be looked up for it.
  EXPECT_EQ(h.play("F18v@0 Av@0.1 A^@0.15 F18^@0.2"), "SSPS");
  EXPECT_FALSE(h.interceptor->vetch().isDown);
  EXPECT_TRUE(h.actions->calls.empty());
}

TEST(KeyInterceptorTest, ProbeCanBeReplaced) {
  Harness h;
  // A probe that reports F18 as up makes the next key-down look like the sign of a missed release:
  // A passes to the application and the hold is cleared, although the fake tap has seen F18 go
  // down.
  h.interceptor->setF18Probe([] { return false; });
  EXPECT_EQ(h.play("F18v@0 Av@0.1"), "SP");
  EXPECT_FALSE(h.interceptor->vetch().isDown);
}

}  // namespace
}  // namespace wf
