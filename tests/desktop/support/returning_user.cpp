/*
 * Call this before starting the application, since a child process gets the environment as it
 * stands at its start.
 */
#include "tests/desktop/support/returning_user.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace wf::test {

void becomeReturningUser(const std::string& folder) {
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    const std::string path = folder + "/" + name;
    std::filesystem::create_directories(path);
    ::setenv(name, path.c_str(), 1);
  }
  std::filesystem::create_directories(folder + "/XDG_CONFIG_HOME/wrenfold");
  // The stream is a temporary, so the file is written out and closed when this statement ends.
  std::ofstream(folder + "/XDG_CONFIG_HOME/wrenfold/com.wrenfold.app.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict><key>welcome.shown.v1</key><true/></dict></plist>\n";
}

}  // namespace wf::test
