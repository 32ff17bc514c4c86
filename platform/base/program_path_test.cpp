#include "platform/base/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/base/file_path.h"

namespace wf {
namespace {

TEST(ProgramPath, NamesThisTestProgramAndItsNeighbours) {
  auto program = runningProgramPath();
  ASSERT_TRUE(program.has_value());
  EXPECT_EQ(lastPathComponent(*program), "platform_core_test");
  struct stat st;
  EXPECT_EQ(::stat(program->c_str(), &st), 0);
  EXPECT_EQ(programBesideRunningProgram("wrenfold-mcp"), joinPath(parentFolder(*program), "wrenfold-mcp"));
}

}  // namespace
}  // namespace wf
