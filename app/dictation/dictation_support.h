#pragma once
// Whether this computer can dictate: an x86-64 build whose recognizer
// program starts against the pinned speech runtime. Where it cannot, the
// dictate key does nothing and the built-in shortcut list leaves the
// dictate row out.
#include <string>

#include "platform/process.h"

namespace wf {

// Runs `recognizerProgram --version` once (a few tens of milliseconds).
bool isDictationSupported(ProcessRunner& runner, const std::string& recognizerProgram);

// wrenfold-recognizer in the folder of the running program.
std::string recognizerProgramBesideExecutable();

}  // namespace wf
