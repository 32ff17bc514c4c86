// The settings window's choosers: prompt folders, the starter folder and
// colour schemes, with their panels, alerts and rescans.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"

namespace wf {
namespace {

using test::AppStateHarness;

// Drives the choosers with scripted panels: a test sets the panel's next answer with willChoose or
// willSaveAs, calls the AppState method, then compares the listed folders, the recorded panels and
// the alerts. The folders are real ones under the harness's home. Changes to the list show at
// once, but rescans wait on the prompts store's serial queue and the alert of a failed import
// waits on the main queue, so tests count or drain those themselves.
struct ChooserFixture {
  AppStateHarness h;
  // The controller is built along with the fixture, so h has to be declared first.
  AppState* state = &h.build();

  std::string folder(const std::string& name) {
    std::string path = h.home.path() + "/" + name;
    std::filesystem::create_directories(path);
    return path;
  }
  // Counts scans that are queued but not yet run; draining the queues brings it back to 0.
  std::size_t scansQueued() { return h.queues.serialQueue(PromptsStore::queueLabel).pendingCount(); }
  std::vector<std::string> listedPaths() {
    // A bookmark without a recorded path is listed as "?", so it fails a comparison instead of
    // dropping out unnoticed.
    std::vector<std::string> paths;
    for (const auto& listed : state->promptsStore().folders())
      paths.push_back(FolderBookmark::recordedPath(listed.bookmark).value_or("?"));
    return paths;
  }
};

TEST(AppStateChoosers, AddingFoldersStopsAtTheFirstFailureAndRescansAnyway) {
  ChooserFixture f;
  const std::string first = f.folder("first"), third = f.folder("third");
  // The missing folder sits in the middle on purpose: the loop stops there, so "first" stays
  // listed, "third" is never tried and there is one alert. The single rescan comes after the loop.
  f.h.fileChooser.willChoose({first, f.h.home.path() + "/missing", third});
  f.state->addPromptsFolders();
  EXPECT_EQ(f.listedPaths(), std::vector<std::string>{first});
  EXPECT_EQ(f.h.alerts.shown, (std::vector<FakeAlerts::Shown>{{"Couldn't add that folder", std::strerror(ENOENT)}}));
  EXPECT_EQ(f.scansQueued(), 1u);
  const OpenPanelOptions& panel = f.h.fileChooser.openPanels.at(0);
  EXPECT_TRUE(panel.allowsMultipleSelection && panel.canCreateDirectories && panel.canChooseDirectories);
  EXPECT_EQ(panel.prompt, "Add");
  EXPECT_EQ(panel.message,
            "Choose folders of prompts: Agent Skills folders with a SKILL.md, Claude plugins, or .md files.");

  // A folder already listed is not added twice and raises nothing.
  f.h.fileChooser.willChoose({first});
  // Adding a listed folder counts as success, so the alert count stays at the 1 from before.
  f.state->addPromptsFolders();
  EXPECT_EQ(f.listedPaths().size(), 1u);
  EXPECT_EQ(f.h.alerts.shown.size(), 1u);

  // Cancelling changes nothing and scans nothing.
  f.h.queues.drainAll();
  // With no answer set the panel returns an empty choice, and the method returns before its
  // rescan. The drain above cleared the scans of the earlier calls, so the 0 below speaks for this
  // call alone.
  f.state->addPromptsFolders();
  EXPECT_EQ(f.scansQueued(), 0u);
}

TEST(AppStateChoosers, ChoosingAFolderAgainReplacesItsBookmark) {
  ChooserFixture f;
  const std::string old = f.folder("old"), moved = f.folder("moved");
  ASSERT_TRUE(f.state->promptsStore().addFolder(old));
  const Uuid id = f.state->promptsStore().folders().at(0).id;
  f.h.queues.drainAll();
  f.h.fileChooser.willChoose({moved});
  f.state->reselectPromptsFolder(id);
  EXPECT_EQ(f.listedPaths(), std::vector<std::string>{moved});
  EXPECT_EQ(f.h.fileChooser.openPanels.at(0).message, "Wrenfold can no longer open this prompts folder. Choose it again.");
  // The scan runs on the serial queue and its results arrive through the main queue, so both have
  // to run before results() is read.
  f.h.queues.drainAll();
  f.h.scheduler.runUntilIdle();
  // Results are looked up by folder id, and replacing the bookmark keeps the id.
  EXPECT_TRUE(f.state->promptsStore().results().contains(id));

  f.h.fileChooser.willChoose({f.h.home.path() + "/missing"});
  f.state->reselectPromptsFolder(id);
  // A replacement that fails leaves the previous bookmark in place.
  EXPECT_EQ(f.listedPaths(), std::vector<std::string>{moved});
  EXPECT_EQ(f.h.alerts.shown, (std::vector<FakeAlerts::Shown>{{"Couldn't use that folder", std::strerror(ENOENT)}}));
}

TEST(AppStateChoosers, TheStarterFolderIsMadeNewAndListed) {
  ChooserFixture f;
  const std::string existing = f.folder("Wrenfold Prompts");
  std::ofstream(existing + "/mine.md") << "mine";
  f.h.fileChooser.willSaveAs(existing);
  f.state->createStarterPromptsFolder();
  ASSERT_EQ(f.h.alerts.shown.size(), 1u);
  EXPECT_EQ(f.h.alerts.shown[0].message, "Couldn't create the starter folder");
  EXPECT_EQ(f.h.alerts.shown[0].informativeText,
            "\u201CWrenfold Prompts\u201D already exists. Wrenfold only creates a new folder and never writes into an "
            "existing one; choose another name.");
  // Still just mine.md: none of the example prompts were written into the existing folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(existing), {}), 1);
  EXPECT_TRUE(f.listedPaths().empty());
  const SavePanelOptions& panel = f.h.fileChooser.savePanels.at(0);
  EXPECT_EQ(panel.title, "Create a Starter Folder");
  EXPECT_EQ(panel.nameFieldLabel, "Folder name:");
  EXPECT_EQ(panel.proposedName, "Wrenfold Prompts");
  EXPECT_EQ(panel.prompt, "Create");

  // This path is only named, not created, since the starter folder must not exist beforehand.
  const std::string fresh = f.h.home.path() + "/Starter";
  f.h.fileChooser.willSaveAs(fresh);
  f.state->createStarterPromptsFolder();
  EXPECT_EQ(f.listedPaths(), std::vector<std::string>{fresh});
  // One scan for two calls, because the refused attempt returned before its rescan.
  EXPECT_EQ(f.scansQueued(), 1u);
}

TEST(AppStateChoosers, ImportingASchemeTurnsFollowingOffAndMatchesTheTerminal) {
  ChooserFixture f;
  // Switched on first, so the check below shows that the import turned it off.
  f.state->terminalSchemes().followsGhostty.set(true);
  f.h.fileChooser.willChoose({std::string(WF_FIXTURES_DIR) + "/schemes/itermcolors/3024 Day.itermcolors"});
  f.state->chooseTerminalSchemeFile();
  // The star reads the setting; its value is an optional, and that is what the assertion tests.
  ASSERT_TRUE(*f.state->terminalSchemes().scheme);
  EXPECT_EQ(f.state->terminalSchemes().scheme->value().name, "3024 Day");
  EXPECT_FALSE(*f.state->terminalSchemes().followsGhostty);
  EXPECT_FALSE(*f.state->terminalSchemes().problem);
  EXPECT_TRUE(*f.state->matchesTerminal);
  EXPECT_EQ(*f.state->settingsTab, SettingsTab::general);
  EXPECT_TRUE(f.h.fileChooser.openPanels.at(0).canChooseFiles);
  EXPECT_EQ(f.h.fileChooser.openPanels.at(0).prompt, "Import");
}

TEST(AppStateChoosers, AFileThatIsNoSchemeIsRefusedWithAnAlertAfterTheCall) {
  ChooserFixture f;
  const std::string text = f.h.home.path() + "/notes.txt";
  std::ofstream(text) << "just some words\n";
  // Starts on a tab other than general, the one a successful import switches to, so an unwanted
  // switch would show.
  f.state->settingsTab.set(SettingsTab::prompts);
  EXPECT_FALSE(f.state->importTerminalScheme(text));
  // The alert is posted to the main queue so that the caller, such as a drop on the window, can
  // return first. It appears only once the scheduler runs.
  EXPECT_TRUE(f.h.alerts.shown.empty());
  f.h.scheduler.runUntilIdle();
  EXPECT_EQ(f.h.alerts.shown,
            (std::vector<FakeAlerts::Shown>{
                {"Couldn't import that scheme",
                 "notes.txt isn't a colour scheme Wrenfold can read. Use an iTerm2 (.itermcolors), Ghostty or base16/base24 "
                 "(.yaml) file."}}));
  // A failed import returns before it sets anything, so the scheme, the matching and the tab are
  // as they were.
  EXPECT_FALSE(*f.state->terminalSchemes().scheme);
  EXPECT_FALSE(*f.state->matchesTerminal);
  EXPECT_EQ(*f.state->settingsTab, SettingsTab::prompts);
}

}  // namespace
}  // namespace wf
