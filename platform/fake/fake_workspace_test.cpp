#include "platform/fake/fake_workspace.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

const RunningApplication editorApp{101, "Editor", "com.example.editor"};
const RunningApplication browserApp{202, std::nullopt, "com.example.browser"};

TEST(FakeWorkspace, NotificationsReachSubscribersUntilTheirSubscriptionGoes) {
  FakeWorkspace workspace;
  std::vector<RunningApplication> activated;
  int wakes = 0, optionChanges = 0;
  {
    auto a = workspace.onDidActivateApplication([&](const RunningApplication& app) { activated.push_back(app); });
    auto w = workspace.onDidWake([&] { ++wakes; });
    auto d = workspace.onAccessibilityDisplayOptionsChanged([&] { ++optionChanges; });
    EXPECT_TRUE(workspace.hasWakeObservers());
    workspace.simulateActivation(browserApp);
    workspace.simulateWake();
    workspace.simulateReduceMotion(true);
  }
  workspace.simulateActivation(editorApp);
  workspace.simulateWake();
  workspace.simulateReduceMotion(false);

  EXPECT_EQ(activated, std::vector<RunningApplication>{browserApp});
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(optionChanges, 1);
  EXPECT_FALSE(workspace.hasWakeObservers() || workspace.hasActivationObservers() ||
               workspace.hasDisplayOptionsObservers());
  EXPECT_FALSE(workspace.accessibilityDisplayShouldReduceMotion());
  EXPECT_EQ(workspace.frontmostApplication(), editorApp);
}

TEST(FakeWorkspace, ApplicationsAreFoundOpenedAndActivatedOnlyAsArranged) {
  FakeWorkspace workspace;
  EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
  workspace.setFrontmostApplication(editorApp);
  EXPECT_TRUE(workspace.isRunning(editorApp));
  EXPECT_FALSE(workspace.isRunning(browserApp));
  EXPECT_TRUE(workspace.activate(editorApp));
  EXPECT_FALSE(workspace.activate(browserApp));
  EXPECT_EQ(workspace.activationRequests().size(), 2u);
  EXPECT_EQ(workspace.frontmostApplication(), editorApp);  // activation arrives only when simulated

  workspace.setRunning(editorApp, false);
  EXPECT_FALSE(workspace.isRunning(editorApp));

  workspace.installApplication("notion.id", "/Applications/Notion.app");
  EXPECT_EQ(workspace.applicationPath("notion.id"), "/Applications/Notion.app");
  EXPECT_EQ(workspace.applicationPath("com.example.none"), std::nullopt);
  EXPECT_TRUE(workspace.openApplication("/Applications/Notion.app"));
  EXPECT_FALSE(workspace.openApplication("/Applications/Other.app"));

  EXPECT_TRUE(workspace.openURL("https://example.com/"));
  workspace.setOpenURLSucceeds(false);
  EXPECT_FALSE(workspace.openURL("obsidian://open?vault=v"));
  EXPECT_EQ(workspace.openedURLs(), (std::vector<std::string>{"https://example.com/", "obsidian://open?vault=v"}));
}

// The opener answers late or never: an opening waits for the test, and one
// made while answering waits for the next answer.
TEST(FakeWorkspace, AnOpeningWithACompletionWaitsUntilTheTestAnswersIt) {
  FakeWorkspace workspace;
  std::vector<std::pair<std::string, bool>> told;
  auto tell = [&told](std::string name) { return [&told, name](bool opened) { told.emplace_back(name, opened); }; };
  workspace.openURLWithCompletion("file:///opt/guide.html", tell("guide"));
  workspace.openURLWithCompletion("https://example.com/", [&](bool opened) {
    told.emplace_back("page", opened);
    workspace.openURLWithCompletion("https://example.com/again", tell("again"));
  });
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(workspace.pendingOpenings(), 2u);
  workspace.finishOpenings(false);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, bool>>{{"guide", false}, {"page", false}}));
  EXPECT_EQ(workspace.pendingOpenings(), 1u);
  workspace.finishOpenings(true);
  EXPECT_EQ(told.back(), (std::pair<std::string, bool>{"again", true}));
  EXPECT_EQ(workspace.openedURLs(),
            (std::vector<std::string>{"file:///opt/guide.html", "https://example.com/", "https://example.com/again"}));
}

TEST(FakeWorkspace, RecognisesExactlyTheTenBrowsersByBundleIdentifier) {
  struct Case {
    const char* bundleIdentifier;
    std::optional<KnownBrowser> browser;
  };
  const Case cases[] = {
      {"com.apple.Safari", KnownBrowser::safari},
      {"com.apple.SafariTechnologyPreview", KnownBrowser::safariTechnologyPreview},
      {"com.google.Chrome", KnownBrowser::chrome},
      {"com.brave.Browser", KnownBrowser::brave},
      {"company.thebrowser.Browser", KnownBrowser::arc},
      {"com.microsoft.edgemac", KnownBrowser::edge},
      {"ai.perplexity.comet", KnownBrowser::comet},
      {"org.mozilla.firefox", KnownBrowser::firefox},
      {"com.operasoftware.Opera", KnownBrowser::opera},
      {"com.vivaldi.Vivaldi", KnownBrowser::vivaldi},
      {"com.apple.safari", std::nullopt},  // letter case must match
      {"org.chromium.Chromium", std::nullopt},
      {"com.example.editor", std::nullopt},
  };
  FakeWorkspace workspace;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundleIdentifier);
    EXPECT_EQ(workspace.knownBrowser(RunningApplication{7, "Browser", c.bundleIdentifier}), c.browser);
  }
  EXPECT_EQ(workspace.knownBrowser(RunningApplication{7, "Safari", std::nullopt}), std::nullopt);
}

}  // namespace
}  // namespace wf
