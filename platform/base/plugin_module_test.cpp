#include "platform/base/plugin_module.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/made_on_first_use.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(PluginModule, MakesAnObjectThroughTheModulesEntryPoint) {
  int number = 21;
  auto made = makeFromPlugin<int*(int&)>(WF_TEST_PLUGIN_MODULE, "wrenfoldTestModuleMake", number);
  ASSERT_TRUE(made.has_value()) << made.error().description();
  EXPECT_EQ(**made, 42);
}

TEST(PluginModule, ExplainsWhyAModuleCannotBeUsed) {
  test::TempDir folder;
  const std::string notAModule = folder.write("not-a-module.so", "plain text\n");
  struct Case {
    const char* name;
    std::string path;
    const char* entry;
    std::string explanation;
  };
  const Case cases[] = {
      {"missing file", folder / "missing.so", "wrenfoldTestModuleMake", "missing.so"},
      {"not a shared object", notAModule, "wrenfoldTestModuleMake", "not-a-module.so"},
      {"no such entry point", WF_TEST_PLUGIN_MODULE, "wrenfoldNoSuchEntry", "wrenfoldNoSuchEntry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto address = loadPluginEntry(c.path, c.entry);
    ASSERT_FALSE(address.has_value());
    EXPECT_NE(address.error().description().find(c.explanation), std::string::npos) << address.error().description();
  }
}

TEST(MadeOnFirstUse, MakesTheObjectOnceOnItsFirstUse) {
  int makes = 0;
  MadeOnFirstUse<int> number("The number", [&makes]() -> std::expected<std::unique_ptr<int>, PluginModuleError> {
    ++makes;
    return std::make_unique<int>(7);
  });
  EXPECT_EQ(number.ifMade(), nullptr);
  EXPECT_EQ(makes, 0);
  ASSERT_NE(number.get(), nullptr);
  EXPECT_EQ(*number.get(), 7);
  EXPECT_EQ(number.ifMade(), number.get());
  EXPECT_EQ(makes, 1);
  EXPECT_FALSE(number.failure().has_value());
}

TEST(MadeOnFirstUse, KeepsAFailureAndReportsItOnce) {
  DiagnosticCapture diagnostics;
  int makes = 0;
  MadeOnFirstUse<int> number("The number", [&makes]() -> std::expected<std::unique_ptr<int>, PluginModuleError> {
    ++makes;
    return std::unexpected(PluginModuleError{"number.so: cannot open shared object file"});
  });
  EXPECT_EQ(number.get(), nullptr);
  EXPECT_EQ(number.get(), nullptr);
  EXPECT_EQ(makes, 1);
  ASSERT_TRUE(number.failure().has_value());
  EXPECT_EQ(diagnostics.lines(),
            std::vector<std::string>{
                "[Wrenfold] The number cannot be used: number.so: cannot open shared object file"});
}

}  // namespace
}  // namespace wf
