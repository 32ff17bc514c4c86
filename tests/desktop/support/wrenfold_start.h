#pragma once
// The wrenfold program under test, started as a person starts it, for the
// suite's tests of the whole application.
#include <string>

#include "tests/desktop/support/desktop_process.h"

namespace wf::test {

// Starting the whole application (stores, the bridge, the tray) takes
// longer than a backend does; a bound, not a wait.
constexpr double wrenfoldStartSeconds = 60;

// WF_WRENFOLD, else "wrenfold" on PATH.
std::string wrenfoldProgram();

// Waits, at most wrenfoldStartSeconds, until the started application says
// Caps Lock is the Vetch key: it has come up.
bool wrenfoldCameUp(DesktopProcess& application);

}  // namespace wf::test
