#include "shared/relay/shared_container.h"

namespace wf {

std::string sharedContainerPath(const Paths& paths) { return paths.groupContainer(appGroupIdentifier); }

std::string relaySocketPath(const Paths& paths) { return sharedContainerPath(paths) + "/" + relaySocketFileName; }

}  // namespace wf
