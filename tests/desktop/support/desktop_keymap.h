#pragma once
// The X server's keymap as the standard tools show it (xkbcomp's whole
// keymap, xmodmap's keys and modifiers), to compare before and after a
// remap and to see what the Caps Lock key sends.
#include <string>
#include <vector>

namespace wf::test {

// What a desktop tool (xkbcomp, setxkbmap...) writes to standard output;
// a note in its place when it cannot run.
std::string runDesktopTool(const std::string& program, std::vector<std::string> arguments);

struct DesktopKeymap {
  std::string xkb;
  std::string keys;
  std::string modifiers;
  friend bool operator==(const DesktopKeymap&, const DesktopKeymap&) = default;

  static DesktopKeymap now();
  bool capsSendsF18() const;
  bool capsIsCapsLock() const;
  // The lock modifier has no key.
  bool lockIsEmpty() const;
};

}  // namespace wf::test
