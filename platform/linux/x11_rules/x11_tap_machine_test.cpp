#include "platform/linux/x11_rules/x11_tap_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/manual_scheduler.h"
#include "tests/support/case_name.h"

namespace wf {
namespace {

using Log = std::vector<std::string>;

constexpr unsigned capsKeycode = 66;  // sends F18 after the remap
constexpr unsigned dKey = 40;            // D (stored 2)
constexpr unsigned sKey = 39;            // S (stored 1)
constexpr unsigned leftShiftKey = 50;       // Shift (stored 56)
constexpr unsigned unknownKeycode = 255;     // no stored key code

// The X server as the machine sees it, and the tap's callback: a stand-in
// of the key interceptor that swallows the Vetch key, and while it is held
// every key typed without Shift, Control, Option or Command; it passes
// everything else and our own keys.
class ScriptedServer : public X11TapMachine::Server {
 public:
  Log log;
  std::set<unsigned> hardwareDown;
  X11TapMachine::GrabResult grabResult = X11TapMachine::GrabResult::success;
  std::deque<X11TapMachine::GrabResult> grabResults;  // answered first
  // The server's time: that of the latest event, unless a step moved it on.
  std::uint32_t now = 0;
  // What the server makes of our grabs: it ignores an ungrab older than
  // the grab.
  bool keyboardOurs = false;
  std::uint32_t grabbedAt = 0;
  std::vector<double> timestamps;
  struct Sent {
    unsigned long serial;
    unsigned keycode;
    bool press;
  };
  std::vector<Sent> sent;

  TapDecision deliver(const KeyEvent& event) override {
    timestamps.push_back(event.timestamp);
    TapDecision decision = decide(event);
    std::ostringstream line;
    line << event.keyCode
         << (event.type == KeyEventType::flagsChanged ? "~" : event.type == KeyEventType::keyDown ? "v" : "^");
    if (event.isAutoRepeat) line << " repeat";
    if (event.flags & ModifierFlag::shift) line << " shift";
    if (event.marker == syntheticKeyEventMarker) line << " ours";
    line << (decision == TapDecision::swallow ? " S" : " P");
    log.push_back(line.str());
    return decision;
  }
  X11TapMachine::GrabResult grabKeyboard(std::uint32_t time) override {
    log.push_back("grab " + std::to_string(time));
    X11TapMachine::GrabResult result = grabResult;
    if (!grabResults.empty()) {
      result = grabResults.front();
      grabResults.pop_front();
    }
    if (result == X11TapMachine::GrabResult::success) {
      keyboardOurs = true;
      grabbedAt = time ? time : now;
    }
    return result;
  }
  void ungrabKeyboard(std::uint32_t time) override {
    log.push_back(time ? "ungrab at " + std::to_string(time) : "ungrab");
    if (!time || static_cast<std::int32_t>(time - grabbedAt) >= 0) keyboardOurs = false;
  }
  std::uint32_t serverTime() override { return now; }
  unsigned long sendKey(unsigned keycode, bool press) override {
    log.push_back("send " + std::to_string(keycode) + (press ? "v" : "^"));
    sent.push_back({nextSerial_, keycode, press});
    return nextSerial_++;
  }
  void sync() override { log.push_back("sync"); }
  bool isKeycodeDown(unsigned keycode) override { return hardwareDown.contains(keycode); }
  void report(X11TapTrouble) override { log.push_back("trouble: keyboard held elsewhere"); }

  // The serial of our request that sent this key, for its coming back.
  unsigned long serialOf(unsigned keycode, bool press) {
    for (auto it = sent.begin(); it != sent.end(); ++it)
      if (it->keycode == keycode && it->press == press) {
        unsigned long serial = it->serial;
        sent.erase(it);
        return serial;
      }
    return 0;
  }

 private:
  TapDecision decide(const KeyEvent& event) {
    if (event.marker == syntheticKeyEventMarker) return TapDecision::pass;
    if (event.keyCode == 79) {
      vetchHeld_ = event.type == KeyEventType::keyDown;
      return TapDecision::swallow;
    }
    const std::uint64_t modifiers =
        ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command;
    if (vetchHeld_ && event.type != KeyEventType::flagsChanged && (event.flags & modifiers) == 0)
      return TapDecision::swallow;
    return TapDecision::pass;
  }
  bool vetchHeld_ = false;
  unsigned long nextSerial_ = 100;
};

struct TapMachineFixture {
  ManualScheduler clock;
  ScriptedServer server;
  X11TapMachine machine{server, clock};

  TapMachineFixture() {
    machine.setVetchKeycode(capsKeycode);
    machine.setModifierKeycodes({{leftShiftKey, ModifierFlag::shift}, {62, ModifierFlag::shift}});
  }

  // Steps separated by spaces:
  //   <source><keycode><v|^>@<server ms>[,repeat]  a key event; source c
  //     (core), r (raw), o (raw, the key we typed coming back), x (raw,
  //     typed through XTest by another program), k (a keyboard other than
  //     XTest's, as it reports its own keys)
  //   type:<keycode><v|^>[+...]                     keys we type
  //   hw:<keycode><v|^>                             hardware state only
  //   held-elsewhere, ok                            grabs fail from now on, succeed again
  //   late                                          the next grab is older than our last ungrab
  //   now:<server ms>                               the server's time moves on
  //   disable                                       the tap is switched off
  void play(const std::string& script) {
    std::istringstream steps(script);
    for (std::string step; steps >> step;) {
      if (step == "held-elsewhere") {
        server.grabResult = X11TapMachine::GrabResult::alreadyGrabbed;
      } else if (step == "late") {
        server.grabResults.push_back(X11TapMachine::GrabResult::invalidTime);
      } else if (step.rfind("now:", 0) == 0) {
        server.now = static_cast<std::uint32_t>(std::stoul(step.substr(4)));
      } else if (step == "ok") {
        server.grabResult = X11TapMachine::GrabResult::success;
      } else if (step == "disable") {
        machine.setEnabled(false);
      } else if (step.rfind("type:", 0) == 0) {
        std::vector<X11TapMachine::Key> keys;
        std::istringstream parts(step.substr(5));
        for (std::string key; std::getline(parts, key, '+');)
          keys.push_back({static_cast<unsigned>(std::stoul(key)), key.back() == 'v'});
        machine.type(keys);
      } else if (step.rfind("hw:", 0) == 0) {
        unsigned keycode = static_cast<unsigned>(std::stoul(step.substr(3)));
        if (step.back() == 'v') server.hardwareDown.insert(keycode);
        else server.hardwareDown.erase(keycode);
      } else {
        X11KeyInput input;
        const char source = step[0];
        input.source = source == 'c'   ? X11KeyInput::Source::core
                       : source == 'k' ? X11KeyInput::Source::otherKeyboard
                                       : X11KeyInput::Source::raw;
        auto at = step.find('@');
        input.keycode = static_cast<unsigned>(std::stoul(step.substr(1, at - 2)));
        input.press = step[at - 1] == 'v';
        auto rest = step.substr(at + 1);
        input.repeatFlag = rest.find(",repeat") != std::string::npos;
        input.time = static_cast<std::uint32_t>(std::stoul(rest));
        if (static_cast<std::int32_t>(input.time - server.now) > 0) server.now = input.time;
        if (source == 'o' || source == 'x') input.fromTestDevice = true;
        if (source == 'o') input.serial = server.serialOf(input.keycode, input.press);
        if ((source == 'c' || source == 'r') && input.keycode == capsKeycode) {
          if (input.press) server.hardwareDown.insert(capsKeycode);
          else server.hardwareDown.erase(capsKeycode);
        }
        machine.handle(input);
      }
    }
  }
};

struct Case {
  const char* name;
  const char* script;
  Log log;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class X11TapMachineTest : public testing::TestWithParam<Case> {};

TEST_P(X11TapMachineTest, Script) {
  TapMachineFixture f;
  f.play(GetParam().script);
  EXPECT_EQ(f.server.log, GetParam().log);
  // Never a keyboard the server leaves with us while we believe it free:
  // no other program could open a menu or take it until a key of the
  // person's came to us.
  EXPECT_EQ(f.server.keyboardOurs, f.machine.holdsKeyboard());
}

const Case cases[] = {
    {"a tap takes the keyboard and gives it back",
     "c66v@1000 c66^@1100",
     {"grab 1000", "79v S", "79^ S", "ungrab at 1100"}},
    {"the raw and core copies of the press that starts the grab are one event",
     "r66v@1000 c66v@1000 c66^@1100",
     {"grab 1000", "79v S", "79^ S", "ungrab at 1100"}},
    {"copies are one event in either order",
     "c66v@1000 r66v@1000 c66^@1100 r66^@1100",
     {"grab 1000", "79v S", "79^ S", "ungrab at 1100"}},
    {"two taps within one server millisecond are two taps, whichever stream brings each",
     "r66v@1000 c66v@1000 c66^@1001 c66v@1001 r66^@1001",
     {"grab 1000", "79v S", "79^ S", "ungrab at 1001", "grab 1001", "79v S", "79^ S", "ungrab at 1001"}},
    {"the same key at another time is another event",
     "r66v@1000 c66v@1001",
     {"grab 1000", "79v S", "79v repeat S"}},
    {"a key under the Vetch key is swallowed",
     "c66v@1000 c40v@1050 c40^@1080 c66^@1100",
     {"grab 1000", "79v S", "2v S", "2^ S", "79^ S", "ungrab at 1100"}},
    {"an auto-repeated key is marked, from the core and the raw stream",
     "c66v@1000 c40v@1050 c40v@1080 c40^@1090 c66^@1100 r39v@1200 r39v@1230,repeat r39^@1240",
     {"grab 1000", "79v S", "2v S", "2v repeat S", "2^ S", "79^ S", "ungrab at 1100", "1v P", "1v repeat P", "1^ P"}},
    {"a passed key is typed again for the application and the keyboard taken back",
     "c66v@1000 c50v@1010 c40v@1020 o50v@1011 o40v@1021 c40^@1030 c50^@1040 c66^@1100",
     {"grab 1000", "79v S", "56~ shift P", "ungrab", "send 50v", "sync", "grab 1010", "2v shift P", "ungrab", "send 40v",
      "sync", "grab 1020", "56~ shift ours P", "2v shift ours P", "2^ shift P", "ungrab", "send 40^", "sync", "grab 1030",
      "56~ P", "ungrab", "send 50^", "sync", "grab 1040", "79^ S", "ungrab at 1100"}},
    {"several shortcuts in one hold keep the keyboard between them",
     "c66v@1000 c40v@1050 type:55v+55^ o55v@1051 o55^@1051 c40^@1060 c39v@1070 c39^@1080 c66^@1100",
     {"grab 1000", "79v S", "2v S", "ungrab", "send 55v", "send 55^", "sync", "grab 1050", "9v ours P", "9^ ours P",
      "2^ S", "1v S", "1^ S", "79^ S", "ungrab at 1100"}},
    {"a release missed while typing arrives raw and the keyboard is not taken again",
     "c66v@1000 c40v@1050 hw:66^ type:55v+55^ r66^@1060 o55v@1055 o55^@1055 r40^@1070",
     {"grab 1000", "79v S", "2v S", "ungrab", "send 55v", "send 55^", "sync", "79^ S", "9v ours P", "9^ ours P",
      "2^ P"}},
    {"a key pressed while the keyboard is free for typing goes to the application only",
     "c66v@1000 type:55v+55^ r39v@1052 c39^@1070 c66^@1100",
     {"grab 1000", "79v S", "ungrab", "send 55v", "send 55^", "sync", "grab 1000", "1^ S", "ungrab", "send 39^", "sync",
      "grab 1070", "79^ S", "ungrab at 1100"}},
    {"a key whose press and release both went elsewhere is not typed again later",
     "held-elsewhere r66v@1000 r40v@1050 r40^@1060 r66^@1100 ok c66v@1200 c40v@1250 c40^@1260 c66^@1300",
     {"grab 1000", "trouble: keyboard held elsewhere", "79v S", "2^ S", "79^ S", "grab 1200", "79v S", "2v S", "2^ S",
      "79^ S", "ungrab at 1300"}},
    {"a press older than our last ungrab is grabbed now while the key is down",
     "late c66v@1000 c40v@1010 c40^@1020 c66^@1100",
     {"grab 1000", "grab 1000", "79v S", "2v S", "2^ S", "79^ S", "ungrab at 1100"}},
    // A quick double tap: the second press was already in, so the first
    // press's grab came late and the keyboard was taken at the server's
    // time, newer than the first release.
    {"a release older than a grab taken at the server's time gives that grab back",
     "late now:1003 r66v@1000 c66v@1000 c66^@1001",
     {"grab 1000", "grab 1003", "79v S", "79^ S", "ungrab at 1003"}},
    // The release came in between our look at the key and our grab.
    {"a release that beat our grab after typing gives the keyboard back at the grab's time",
     "c66v@1000 now:1060 type:55v r66^@1050",
     {"grab 1000", "79v S", "ungrab", "send 55v", "sync", "grab 1060", "79^ S", "ungrab at 1060"}},
    {"a release from before our renewed grab gives the keyboard back at the grab's time",
     "c66v@1000 r39v@1200 type:55v r66^@1150",
     {"grab 1000", "79v S", "ungrab", "send 55v", "sync", "grab 1200", "79^ S", "ungrab at 1200"}},
    {"a key the server gives us while we believe the keyboard free ends that grab",
     "c40v@1000 c40^@1010",
     {"ungrab", "2v P", "send 40v", "sync", "ungrab", "2^ P", "send 40^", "sync"}},
    {"keys typed by others through XTest are not ours",
     "type:55v x55v@1000",
     {"send 55v", "sync", "9v P"}},
    {"with the keyboard held elsewhere the Vetch key still counts but its keys are not shortcuts",
     "held-elsewhere r66v@1000 r40v@1050 r40^@1060 r66^@1100 r66v@1200 r66^@1300",
     {"grab 1000", "trouble: keyboard held elsewhere", "79v S", "2^ S", "79^ S", "grab 1200",
      "trouble: keyboard held elsewhere", "79v S", "79^ S"}},
    {"a key the table does not know is passed to the application",
     "c66v@1000 c255v@1010 c66^@1100",
     {"grab 1000", "79v S", "ungrab", "send 255v", "sync", "grab 1010", "79^ S", "ungrab at 1100"}},
    // Our copy (Control-C) typed while the person still holds C: the
    // person's C goes up at the server with ours.
    {"keys typed through XTest: the person's release hidden by our copy does not leave their key held",
     "c66v@1000 c54v@1010 type:54^+54v+54^ o54^@1020 o54v@1020 o54^@1021 c66^@1100 "
     "c66v@1200 c54v@1210 c54^@1220 c66^@1300",
     {"grab 1000", "79v S", "8v S", "ungrab", "send 54^", "send 54v", "send 54^", "sync", "grab 1010", "8^ ours P",
      "8v ours P", "8^ ours P", "79^ S", "ungrab at 1100", "grab 1200", "79v S", "8v S", "8^ S", "79^ S",
      "ungrab at 1300"}},
    {"keys typed through XTest: a week stamp between two copies",
     "c66v@1000 c54v@1010 type:54^+54v+54^ o54^@1020 o54v@1020 o54^@1021 c66^@1100 "
     "c66v@1200 c25v@1210 c25^@1220 type:55v+55^ o55v@1225 o55^@1225 c66^@1300 "
     "c66v@1400 c54v@1410 c54^@1420 c66^@1500",
     {"grab 1000", "79v S", "8v S", "ungrab", "send 54^", "send 54v", "send 54^", "sync", "grab 1010", "8^ ours P",
      "8v ours P", "8^ ours P", "79^ S", "ungrab at 1100", "grab 1200", "79v S", "13v S", "13^ S", "ungrab",
      "send 55v", "send 55^", "sync", "grab 1220", "9v ours P", "9^ ours P", "79^ S", "ungrab at 1300", "grab 1400",
      "79v S", "8v S", "8^ S", "79^ S", "ungrab at 1500"}},
    // The same on the person's own keyboard, which still holds C after our
    // copy: its repeats are repeats, and the release only that keyboard
    // reports ends the hold.
    {"another keyboard: a key still held across our copy repeats, and its hidden release ends the hold",
     "c66v@1000 k54v@1010 c54v@1010 type:54^+54v+54^ o54^@1020 o54v@1020 o54^@1021 c54v@1700 k54^@1750 c66^@1800 "
     "c66v@1900 k54v@1910 c54v@1910 k54^@1920 c54^@1920 c66^@2000",
     {"grab 1000", "79v S", "8v S", "ungrab", "send 54^", "send 54v", "send 54^", "sync", "grab 1010", "8^ ours P",
      "8v ours P", "8^ ours P", "8v repeat S", "79^ S", "ungrab at 1800", "grab 1900", "79v S", "8v S", "8^ S",
      "79^ S", "ungrab at 2000"}},
    {"another keyboard: released while our copy is typed, the release is seen and the next press is a press",
     "c66v@1000 k54v@1010 c54v@1010 type:54^+54v+54^ o54^@1020 o54v@1020 k54^@1020 r54^@1020 o54^@1021 c66^@1030 "
     "c66v@1040 k54v@1045 c54v@1045 k54^@1050 c54^@1050 c66^@1060",
     {"grab 1000", "79v S", "8v S", "ungrab", "send 54^", "send 54v", "send 54^", "sync", "grab 1010", "8^ ours P",
      "8v ours P", "8^ S", "8^ ours P", "79^ S", "ungrab at 1030", "grab 1040", "79v S", "8v S", "8^ S", "79^ S",
      "ungrab at 1060"}},
    {"a switched-off tap lets go and delivers nothing",
     "c66v@1000 disable c40v@1010 r66^@1100",
     {"grab 1000", "79v S", "ungrab"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, X11TapMachineTest, testing::ValuesIn(cases), test::CaseName{});

TEST(X11TapMachine, TimestampsKeepTheServersIntervalsAcrossItsWrapAround) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> times;
    std::vector<double> intervals;
  };
  const Case cases[] = {
      {"taps 349 ms apart", {1000, 1100, 1200, 1449}, {0.1, 0.1, 0.249}},
      {"across the 32-bit wrap", {0xFFFFFF00u, 0xFFFFFFA0u, 0x00000040u, 0x000000A0u}, {0.16, 0.16, 0.096}},
      {"an older copy steps back", {5000, 5100, 5050, 5200}, {0.1, -0.05, 0.15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TapMachineFixture f;
    f.clock.advance(1234.5);  // the steady clock has run a while
    bool press = true;
    for (auto time : c.times) {
      // Distinct keys, so nothing merges or repeats.
      f.machine.handle({X11KeyInput::Source::raw, press, sKey, time});
      press = !press;
    }
    ASSERT_EQ(f.server.timestamps.size(), c.times.size());
    EXPECT_NEAR(f.server.timestamps.front(), 1234.5, 1e-9);
    for (std::size_t i = 0; i < c.intervals.size(); ++i)
      EXPECT_NEAR(f.server.timestamps[i + 1] - f.server.timestamps[i], c.intervals[i], 1e-9) << i;
  }
}

TEST(X11TapMachine, HeldModifiersAreThePersonsNotOurs) {
  TapMachineFixture f;
  f.play("type:62v o62v@1001");
  EXPECT_EQ(f.machine.heldFlags(), 0u) << "our own Shift";
  f.play("r50v@1002");
  EXPECT_EQ(f.machine.heldFlags(), ModifierFlag::shift);
  // Our keys lift the person's Shift around a chord and put it back.
  f.play("type:50^+55v+55^+50v o50^@1003 o55v@1003 o55^@1003 o50v@1003");
  EXPECT_EQ(f.machine.heldFlags(), ModifierFlag::shift);
  f.play("r50^@1004");
  EXPECT_EQ(f.machine.heldFlags(), 0u);
}

}  // namespace
}  // namespace wf
