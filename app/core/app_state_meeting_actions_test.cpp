// Meeting notes from the menu: copied for Notion, or found or written in
// the notes folder and opened (in Obsidian inside a vault), the menu's
// marks of noted meetings, and choosing the notes folder.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/core/app_window.h"
#include "app/meetings/meeting_note_folder.h"
#include "app/meetings/meeting_note_ref.h"
#include "platform/base/file_path.h"
#include "platform/base/folder_bookmark.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RecordingOpener;

// The bundle identifier is the one the installed case passes to installApplication, so both cases
// concern the same application.
const RunningApplication notion{777, "Notion", "notion.id"};

// The meeting's fields sit between the two --- lines and in the heading. For the fixture's event,
// what is left below the front matter is "# Standup", an empty line and "Notes", which is the text
// the clipboard tests expect.
constexpr std::string_view noteTemplate = "---\nmeeting_uid: {{uid}}\ndate: {{date}}\n---\n# {{title}}\n\nNotes\n";

// An application state with full calendar access and exactly one meeting. No notes folder is
// chosen yet, so a test that needs one calls chooseFolder() first. A test that passes "notion" as
// destination needs none.
struct MeetingFixture {
  AppStateHarness h;
  RecordingOpener opener;
  AppState* state = nullptr;
  std::string notes;

  explicit MeetingFixture(std::string_view destination = "folder") {
    h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
    h.calendar.addCalendar({"work", "Work", std::nullopt});
    CalendarEvent standup;
    standup.details.edit().externalIdentifier = "standup-1";
    standup.calendarIdentifier = "work";
    standup.calendarTitle = "Work";
    standup.details.edit().title = "Standup";
    // The meeting starts 3600 s after the harness's start and lasts 900 s, so it is an hour ahead
    // and a quarter of an hour long.
    standup.start = test::harnessStart.adding(3600);
    standup.end = standup.start.adding(900);
    h.calendar.addEvent(standup);
    // The three settings are written before build(), so the state finds them in place from its
    // first moment.
    h.defaults.setString(MeetingsSettings::destinationKey, std::string(destination));
    h.defaults.setString(MeetingsSettings::templateKey, std::string(noteTemplate));
    // For the fixture's meeting this pattern gives "2025-06-10 Standup", which becomes the note's
    // file name with .md after it.
    h.defaults.setString(MeetingsSettings::titlePatternKey, "{{date}} {{title}}");
    // Only the path is set here; the directory does not exist until a test makes it. Its parent is
    // called vault, but it counts as an Obsidian vault only in the test that adds .obsidian to it.
    notes = h.home.path() + "/vault/meetings";
    state = &h.build();
    state->setOpenWindowAction(&opener);
  }

  // The directory is created first because the bookmark is dereferenced without a check, so the
  // folder has to be one that a bookmark can be made of.
  void chooseFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
    state->meetingsSettings().folderBookmark.set(*FolderBookmark::makeBookmark(folder));
  }

  // Relies on the fixture's only event being the first meeting in the store.
  std::string key() const { return state->meetingsStore().meetings().at(0).dedupKey; }

  // The queues are drained first, so that whatever their work schedules is known to the scheduler
  // before time moves. With 0 seconds, work that is due now runs, but a delayed step stays
  // pending; the half-second test depends on that.
  void settle(double seconds = 0) {
    h.queues.drainAll();
    h.scheduler.advance(seconds);
    h.scheduler.runUntilIdle();
  }
};

TEST(AppStateMeetingNotes, ForNotionTheNoteIsCopiedWithoutItsFrontMatterAndNotionComesForward) {
  struct Case {
    const char* name;
    bool running;
    bool installed;
  };
  // Each case sets one flag only, so a running Notion and an installed one are seen apart: the
  // first must be activated, the second launched, and neither may cause the other's request.
  for (const Case& c : {Case{"a Notion window is open", true, false}, Case{"Notion is installed", false, true}}) {
    SCOPED_TRACE(c.name);
    MeetingFixture f("notion");
    if (c.running) f.h.workspace.setRunning(notion, true);
    if (c.installed) f.h.workspace.installApplication("notion.id", "/usr/share/applications/notion-app.desktop");
    f.state->openMeetingNote(f.key());
    // No settle() comes before these checks: the copy, the request to Notion and the feedback are
    // all done when openMeetingNote() returns.
    EXPECT_EQ(f.h.pasteboard.string(), "# Standup\n\nNotes\n");
    EXPECT_TRUE(f.h.pasteboard.data(PasteboardType::html));
    EXPECT_TRUE(f.h.pasteboard.data(PasteboardType::rtf));
    EXPECT_EQ(f.h.workspace.activationRequests().size(), c.running ? 1u : 0u);
    EXPECT_EQ(f.h.workspace.openedApplications().size(), c.installed ? 1u : 0u);
    EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Copied for Notion: paste into a new page"});
    EXPECT_TRUE(f.h.alerts.shown.empty());
  }
}

TEST(AppStateMeetingNotes, WithoutNotionTheNoteIsCopiedAndAnAlertSaysSo) {
  MeetingFixture f("notion");
  f.state->openMeetingNote(f.key());
  EXPECT_EQ(f.h.pasteboard.string(), "# Standup\n\nNotes\n");
  EXPECT_EQ(f.h.alerts.shown, (std::vector<FakeAlerts::Shown>{
                                  {"Copied for Notion",
                                   "Notion isn't installed. Paste the note into a new Notion page in your browser."}}));
  // The application comes to the front once, so that the alert is seen.
  EXPECT_EQ(f.h.activation.activationCount(), 1);
  // With Notion as destination no meeting counts as noted.
  f.state->refreshNotedMeetings();
  EXPECT_TRUE(f.state->meetingsStore().notedKeys().empty());
}

TEST(AppStateMeetingNotes, ANewNoteOpensHalfASecondAfterItIsWrittenAndAnExistingOneAtOnce) {
  MeetingFixture f;
  f.chooseFolder(f.notes);
  f.state->setMenuBarPanel(&f.h.menuBarPanel);
  // The panel has to be visible beforehand, or the check that opening a note closes it would prove
  // nothing.
  f.h.menuBarPanel.makeKeyAndOrderFront();
  f.state->openMeetingNote(f.key());
  EXPECT_FALSE(f.h.menuBarPanel.isVisible());
  // No time passes here, so the file gets written while its opening still waits for
  // newMeetingNoteOpenDelay.
  f.settle();
  const std::string file = f.notes + "/2025-06-10 Standup.md";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(f.h.workspace.openedURLs().empty());
  f.settle(AppState::newMeetingNoteOpenDelay);
  EXPECT_EQ(f.h.workspace.openedURLs(), std::vector<std::string>{fileAddress(file)});
  f.settle();
  // The key joins the event's external identifier with the meeting's day, so the mark belongs to
  // that day's meeting.
  EXPECT_EQ(f.state->meetingsStore().notedKeys(), (std::set<std::string>{notedKey("standup-1", "2025-06-10")}));

  // The second call finds the file. settle() without seconds is enough for the second address to
  // appear, which shows that an existing note skips the delay.
  f.state->openMeetingNote(f.key());
  f.settle();
  EXPECT_EQ(f.h.workspace.openedURLs().size(), 2u);
  // Still one directory entry: the note was found again, not written a second time under another
  // name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.notes), {}), 1);
  // The panel belongs to the harness and the state was handed its address, so it is detached
  // before the fixture is taken down.
  f.state->setMenuBarPanel(nullptr);
}

TEST(AppStateMeetingNotes, InsideAnObsidianVaultTheNoteOpensInObsidian) {
  struct Case {
    const char* name;
    bool obsidianOpens;
    std::size_t addressesTried;
  };
  for (const Case& c : {Case{"Obsidian opens it", true, 1}, Case{"Obsidian does not", false, 2}}) {
    SCOPED_TRACE(c.name);
    MeetingFixture f;
    // The .obsidian directory makes the notes folder's parent the vault, so the note's path inside
    // it starts with "meetings/".
    std::filesystem::create_directories(f.h.home.path() + "/vault/.obsidian");
    f.chooseFolder(f.notes);
    f.h.workspace.setOpenURLSucceeds(c.obsidianOpens);
    f.state->openMeetingNote(f.key());
    f.settle(AppState::newMeetingNoteOpenDelay);
    // When the obsidian address fails to open, a second address is tried, which makes two in the
    // list. The first is the Obsidian one in both cases.
    ASSERT_EQ(f.h.workspace.openedURLs().size(), c.addressesTried);
    // The file is given relative to the vault and percent-encoded: the slash in
    // "meetings/2025-06-10 Standup.md" becomes %2F and the space %20.
    EXPECT_EQ(f.h.workspace.openedURLs()[0], "obsidian://open?vault=vault&file=meetings%2F2025-06-10%20Standup.md");
  }
}

TEST(AppStateMeetingNotes, WithoutAReachableFolderTheMeetingsSettingsOpen) {
  MeetingFixture f;
  // chooseFolder() was not called, so the bookmark is empty and there is nowhere to look for a
  // note.
  f.state->openMeetingNote(f.key());
  EXPECT_EQ(*f.state->settingsTab, SettingsTab::meetings);
  EXPECT_EQ(f.opener.opened, std::vector<std::string>{std::string(AppWindow::settings)});
  EXPECT_EQ(f.h.activation.activationCount(), 1);
}

TEST(AppStateMeetingNotes, AFolderThatCannotTakeTheNoteShowsTheFailureAndAnAlert) {
  MeetingFixture f;
  std::filesystem::create_directories(f.notes);
  const std::string link = f.h.home.path() + "/linked";
  // The link leads to an existing directory of the test's own, so the refusal comes from the
  // folder being a link and not from a missing target.
  std::filesystem::create_directory_symlink(f.notes, link);
  f.state->meetingsSettings().folderBookmark.set(*FolderBookmark::makeBookmark(link));
  f.state->openMeetingNote(f.key());
  // One second is longer than the delay before a new note opens, so an opening that was wrongly
  // scheduled would show up in openedURLs below.
  f.settle(1.0);
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
  EXPECT_EQ(f.h.alerts.shown, (std::vector<FakeAlerts::Shown>{
                                  {"Couldn't open the meeting note", MeetingNoteError::unsafeFolder().description()}}));
  EXPECT_TRUE(f.h.workspace.openedURLs().empty());
}

TEST(AppStateMeetingNotes, AnUnknownMeetingOpensNothing) {
  MeetingFixture f;
  // A usable folder is chosen, so the unknown key is the only reason left for nothing to open.
  f.chooseFolder(f.notes);
  f.state->openMeetingNote("no such meeting");
  f.settle(1.0);
  EXPECT_TRUE(f.h.workspace.openedURLs().empty());
  EXPECT_TRUE(f.h.alerts.shown.empty());
}

TEST(AppStateMeetingNotes, ChoosingTheNotesFolder) {
  MeetingFixture f;
  std::filesystem::create_directories(f.notes);
  f.state->chooseMeetingNotesFolder();  // cancelled
  EXPECT_FALSE(*f.state->meetingsSettings().folderBookmark);
  ASSERT_EQ(f.h.fileChooser.openPanels.size(), 1u);
  // The reference is used only up to the next chooseMeetingNotesFolder(), which adds a panel to
  // the list and may move its elements.
  const OpenPanelOptions& panel = f.h.fileChooser.openPanels[0];
  EXPECT_FALSE(panel.canChooseFiles);
  EXPECT_TRUE(panel.canChooseDirectories);
  EXPECT_TRUE(panel.canCreateDirectories);
  EXPECT_FALSE(panel.allowsMultipleSelection);
  EXPECT_EQ(panel.prompt, "Choose");
  EXPECT_EQ(panel.message, "Choose the folder for meeting notes, for example one in your Obsidian vault.");

  f.h.fileChooser.willChoose({f.notes});
  f.state->chooseMeetingNotesFolder();
  EXPECT_EQ(f.state->meetingsSettings().folderPath(), f.notes);

  // This directory was never created, so using it fails with ENOENT, and the alert shows the
  // system's text for that error.
  f.h.fileChooser.willChoose({f.h.home.path() + "/gone"});
  f.state->chooseMeetingNotesFolder();
  EXPECT_EQ(f.h.alerts.shown, (std::vector<FakeAlerts::Shown>{{"Couldn't use that folder", std::strerror(ENOENT)}}));
  // A failed choice leaves the folder chosen before it in place.
  EXPECT_EQ(f.state->meetingsSettings().folderPath(), f.notes);
  // Three panels and one alert, each bringing the application forward once, make 4.
  EXPECT_EQ(f.h.activation.activationCount(), 4);
}

}  // namespace
}  // namespace wf
