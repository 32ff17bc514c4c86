/*
 * Runs the X tools, keeps their raw text as a snapshot that can be compared, and answers questions
 * about Caps Lock by searching that text.
 */
#include "tests/desktop/support/desktop_keymap.h"

#include <cstdlib>

#include "platform/posix/posix_process_runner.h"

namespace wf::test {
std::string runDesktopTool(const std::string& program, std::vector<std::string> arguments) {
  PosixProcessRunner runner;
  auto output = runner.runCapturingOutput(program, arguments);
  return output ? output->standardOutput : "(failed to run " + program + ")";
}

DesktopKeymap DesktopKeymap::now() {
  const char* display = std::getenv("DISPLAY");
  return {runDesktopTool("/usr/bin/xkbcomp", {"-xkb", display ? display : "", "-"}),
          runDesktopTool("/usr/bin/xmodmap", {"-pke"}), runDesktopTool("/usr/bin/xmodmap", {"-pm"})};
}

// xmodmap pads key codes to three places, hence the two spaces before 66.
bool DesktopKeymap::capsSendsF18() const { return keys.find("keycode  66 = F18") != std::string::npos; }

bool DesktopKeymap::capsIsCapsLock() const { return keys.find("keycode  66 = Caps_Lock") != std::string::npos; }

bool DesktopKeymap::lockIsEmpty() const {
  auto line = modifiers.substr(modifiers.find("\nlock"));
  // Starts at 1 to skip the newline that begins `line`; a key would show as Caps_Lock (0x42).
  return line.substr(0, line.find('\n', 1)).find("0x") == std::string::npos;
}

}  // namespace wf::test
