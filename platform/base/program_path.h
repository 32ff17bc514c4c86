#pragma once
// Where the running program is, and the programs installed beside it: the
// build puts wrenfold, wrenfold-mcp and wrenfold-recognizer in one folder,
// and installing keeps them together, so each finds the others from its
// own path in a build tree too.
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// The running program's path (/proc/self/exe); absent when it cannot be
// read.
std::optional<std::string> runningProgramPath();

// `name` in the running program's folder; `name` alone, for a search of
// PATH, when the program's path cannot be read.
std::string programBesideRunningProgram(std::string_view name);

}  // namespace wf
