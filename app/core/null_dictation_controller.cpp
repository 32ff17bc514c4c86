/*
 * Logs an attempt to begin dictation and ignores other push-to-talk actions.
 */
#include "app/core/null_dictation_controller.h"

#include "platform/base/diagnostics.h"

namespace wf {

void NullDictationController::handle(PushToTalkAction action) {
  if (action == PushToTalkAction::begin) logLine("Dictation is not available yet");
}

}  // namespace wf
