/*
 * Checks how the source of a selection is derived from the frontmost application, with a fake
 * workspace in place of the desktop. One test runs a table of applications, the other changes the
 * application in front after the capture.
 */
#include "app/notebook/frontmost_source.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_workspace.h"

namespace wf {
namespace {

TEST(FrontmostSource, NamesTheApplicationInFront) {
  struct Case {
    const char* name;
    std::optional<RunningApplication> frontmost;
    FrontmostSource expected;
  };
  // Safari appears three times under the same name and process number: only the exact identifier
  // "com.apple.Safari" makes it a browser, so neither the name nor a differently cased identifier
  // is enough.
  const Case cases[] = {
      {"no frontmost application", std::nullopt, {"Unknown", std::nullopt, false}},
      {"an editor", RunningApplication{42, "TextEdit", "com.apple.TextEdit"},
       {"TextEdit", "com.apple.TextEdit", false}},
      {"no localized name keeps the identifier", RunningApplication{42, std::nullopt, "com.example.Tool"},
       {"Unknown", "com.example.Tool", false}},
      {"no bundle identifier is never a browser", RunningApplication{42, "Safari", std::nullopt},
       {"Safari", std::nullopt, false}},
      {"a listed browser", RunningApplication{42, "Safari", "com.apple.Safari"}, {"Safari", "com.apple.Safari", true}},
      {"letter case must match exactly", RunningApplication{42, "Safari", "com.apple.safari"},
       {"Safari", "com.apple.safari", false}},
      {"an unlisted browser is an ordinary application", RunningApplication{42, "Chromium", "org.chromium.Chromium"},
       {"Chromium", "org.chromium.Chromium", false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWorkspace workspace;
    workspace.setFrontmostApplication(c.frontmost);
    EXPECT_EQ(captureFrontmostSource(workspace), c.expected);
  }
}

TEST(FrontmostSource, DescribesTheApplicationAtTheMomentOfCapture) {
  FakeWorkspace workspace;
  workspace.setFrontmostApplication(RunningApplication{1, "Notes", "com.apple.Notes"});
  auto captured = captureFrontmostSource(workspace);
  // Finder comes to the front after the capture; the captured value must go on naming Notes, since
  // it is a copy and not a view of the workspace.
  workspace.simulateActivation(RunningApplication{2, "Finder", "com.apple.finder"});
  EXPECT_EQ(captured.appName, "Notes");
  EXPECT_EQ(captured.bundleIdentifier, "com.apple.Notes");
}

}  // namespace
}  // namespace wf
