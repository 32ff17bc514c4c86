#include "shared/relay/shared_container.h"

namespace wf {

std::string sharedContainerURL(const Paths& paths) { return paths.groupContainer(appGroupIdentifier); }

std::string relaySocketPath(const Paths& paths) { return sharedContainerURL(paths) + "/" + relaySocketFileName; }

}  // namespace wf
