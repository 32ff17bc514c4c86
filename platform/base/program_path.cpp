#include "platform/base/program_path.h"

#include <limits.h>
#include <unistd.h>

#include "platform/base/file_path.h"

namespace wf {

std::optional<std::string> runningProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // A result that fills the buffer may have been cut short.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string programBesideRunningProgram(std::string_view name) {
  auto program = runningProgramPath();
  if (!program) return std::string(name);
  return joinPath(parentFolder(*program), name);
}

}  // namespace wf
