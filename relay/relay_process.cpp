/*
 * Keeps diagnostics off standard output and turns SIGPIPE into plain write errors.
 */
#include "relay/relay_process.h"

#include <signal.h>

#include "platform/base/diagnostics.h"

namespace wf {

void configureRelayProcess() {
  setDiagnosticOutput(DiagnosticOutput::standardError);
  ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace wf
