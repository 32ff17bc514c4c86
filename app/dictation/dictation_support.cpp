#include "app/dictation/dictation_support.h"

#include <unistd.h>

#include <climits>

#include "platform/base/text.h"

namespace wf {

bool isDictationSupported([[maybe_unused]] ProcessRunner& runner,
                          [[maybe_unused]] const std::string& recognizerProgram) {
#if defined(__x86_64__)
  auto answer = runner.runCapturingOutput(recognizerProgram, {"--version"});
  return answer && answer->status.succeeded() &&
         trimWhiteSpaceAndNewlines(answer->standardOutput) == "1.13.4";
#else
  return false;
#endif
}

std::string recognizerProgramBesideExecutable() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "wrenfold-recognizer";
  std::string executable(path, static_cast<std::size_t>(length));
  return executable.substr(0, executable.rfind('/') + 1) + "wrenfold-recognizer";
}

}  // namespace wf
