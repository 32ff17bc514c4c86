// The modules the program loads when their features are first used: each
// is built beside the program under the name the program looks for, loads
// with every symbol bound, and has the entry point the program calls.
#include <gtest/gtest.h>

#include <string>

#include "app/dictation/model_download_module.h"
#include "platform/base/file_path.h"
#include "platform/base/plugin_module.h"
#include "platform/linux/calendar_module.h"
#include "platform/linux/microphone_module.h"

namespace wf {
namespace {

TEST(ProgramModules, EachIsBesideTheProgramUnderItsNameAndHasItsEntryPoint) {
  struct Case {
    std::string builtPath;
    const char* fileName;
    const char* entryName;
  };
  const Case cases[] = {
      {WF_CALENDAR_MODULE, CalendarModule::fileName, CalendarModule::entryName},
      {WF_MICROPHONE_MODULE, MicrophoneModule::fileName, MicrophoneModule::entryName},
      {WF_MODEL_DOWNLOAD_MODULE, ModelDownloadModule::fileName, ModelDownloadModule::entryName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(lastPathComponent(c.builtPath), c.fileName);
    EXPECT_EQ(parentFolder(c.builtPath), parentFolder(WF_PROGRAM));
    auto entry = loadPluginEntry(c.builtPath, c.entryName);
    EXPECT_TRUE(entry.has_value()) << entry.error().description();
  }
}

}  // namespace
}  // namespace wf
