// The assistant bridge's socket server, started by start() and stopped by
// terminate(). The wiring of the tool service and its spaces comes with the
// bridge's own component; until then the application runs without the bridge,
// as it does when the server cannot start.
#include "app/core/app_state.h"

namespace wf {

void AppState::startMCPServer() { reportNotAvailable("The assistant bridge"); }

}  // namespace wf
