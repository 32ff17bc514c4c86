#include "platform/undecodable_backup.h"

#include <gtest/gtest.h>

#include "platform/base/diagnostics.h"
#include "platform/fake/in_memory_user_defaults.h"

namespace wf {
namespace {

TEST(UndecodableBackup, CopiesTheValueWithItsTypeOncePerValue) {
  InMemoryUserDefaults defaults;
  DiagnosticCapture capture;
  EXPECT_EQ(undecodableBackupKey("shortcuts"), "shortcuts.backup.undecodable");

  // Nothing stored: nothing to keep.
  EXPECT_FALSE(backUpUndecodableValue(defaults, "shortcuts"));
  EXPECT_EQ(defaults.object("shortcuts.backup.undecodable"), std::nullopt);

  defaults.setData("shortcuts", "[{\"broken\":");
  EXPECT_TRUE(backUpUndecodableValue(defaults, "shortcuts"));
  EXPECT_EQ(defaults.object("shortcuts.backup.undecodable"), PropertyValue::data("[{\"broken\":"));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "[Wrenfold] Kept the undecodable value of \"shortcuts\" under "
                                 "\"shortcuts.backup.undecodable\""}));
  // The original stays until the store writes it.
  EXPECT_EQ(defaults.data("shortcuts"), "[{\"broken\":");

  // The same bad value met again (the next launch): no second copy, no line.
  capture.clear();
  EXPECT_FALSE(backUpUndecodableValue(defaults, "shortcuts"));
  EXPECT_TRUE(capture.lines().empty());

  // A different bad value replaces the earlier copy; a value of the wrong
  // type is kept as it is.
  defaults.setString("shortcuts", "not even data");
  EXPECT_TRUE(backUpUndecodableValue(defaults, "shortcuts"));
  EXPECT_EQ(defaults.object("shortcuts.backup.undecodable"), PropertyValue::string("not even data"));
}

}  // namespace
}  // namespace wf
