/*
 * Points the four XDG variables of this process at folders made under the temporary home, then
 * writes the settings file below the first of them.
 */
#include "tests/desktop/support/desktop_home.h"

#include <stdlib.h>

#include <QByteArray>

namespace wf::test {

void useReturningUsersFolders(TempDir& home, const std::map<std::string, std::string>& storedData) {
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    ::setenv(name, home.mkdir(name).c_str(), 1);
  std::string entries = "<key>welcome.shown.v1</key><true/>";
  // Base64 lets a value hold any bytes inside the XML: "hi" is written as aGk=.
  for (const auto& [key, bytes] : storedData)
    entries += "<key>" + key + "</key><data>" +
               QByteArray::fromStdString(bytes).toBase64().toStdString() + "</data>";
  home.write("XDG_CONFIG_HOME/wrenfold/com.wrenfold.app.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n");
}

}  // namespace wf::test
