/*
 * Decides whether dictation works here by comparing the recognizer's trimmed version output with
 * one exact string, and locates that program.
 */
#include "app/dictation/dictation_support.h"

#include "platform/base/program_path.h"
#include "platform/base/text.h"

namespace wf {

bool isDictationSupported([[maybe_unused]] ProcessRunner& runner,
                          [[maybe_unused]] const std::string& recognizerProgram) {
#if defined(__x86_64__)
  auto answer = runner.runCapturingOutput(recognizerProgram, {"--version"});
  // The answer is tested before it is dereferenced.
  return answer && answer->status.succeeded() &&
         trimWhiteSpaceAndNewlines(answer->standardOutput) == "1.13.4";
#else
  return false;
#endif
}

std::string recognizerProgramBesideExecutable() { return programBesideRunningProgram("wrenfold-recognizer"); }

}  // namespace wf
