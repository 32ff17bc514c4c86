#include "tests/desktop/support/desktop_home.h"

#include <stdlib.h>

namespace wf::test {

void useReturningUsersFolders(TempDir& home) {
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    ::setenv(name, home.mkdir(name).c_str(), 1);
  home.write("XDG_CONFIG_HOME/wrenfold/com.wrenfold.app.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<plist version=\"1.0\"><dict><key>welcome.shown.v1</key><true/></dict></plist>\n");
}

}  // namespace wf::test
