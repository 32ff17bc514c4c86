/*
 * Picks the program to start and tells from its output when it is up; a process that never started
 * gives false at once, without using up the time limit.
 */
#include "tests/desktop/support/wrenfold_start.h"

#include <stdlib.h>

#include "tests/desktop/support/desktop_wait.h"

namespace wf::test {

std::string wrenfoldProgram() {
  const char* path = std::getenv("WF_WRENFOLD");
  return path ? path : "wrenfold";
}

bool wrenfoldCameUp(DesktopProcess& application) {
  return application.started() &&
         waitFor([&] { return application.find("CapsLockRemapper: Caps Lock → F18 active").has_value(); },
                 wrenfoldStartSeconds);
}

}  // namespace wf::test
