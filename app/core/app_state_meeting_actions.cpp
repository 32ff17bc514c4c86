// Meeting notes: which meetings already have a note in the notes folder (the
// menu's marks), opening a meeting's note from the menu (copied for Notion,
// or found or written in the notes folder and opened, in Obsidian inside a
// vault), and choosing the notes folder in the settings.
//
// The folder work runs on the global pool with everything it needs taken on
// the main thread first; results come back through the main queue and are
// dropped once the controller is gone.
#include "app/core/app_state.h"
#include "app/keys/rich_paste.h"
#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_note_ref.h"
#include "app/meetings/meeting_template.h"
#include "platform/base/file_path.h"
#include "platform/base/folder_bookmark.h"

namespace wf {

namespace {

// Notion's application, as the desktop names it.
constexpr std::string_view notionBundleIdentifier = "notion.id";

}  // namespace

void AppState::refreshNotedMeetings() {
  MeetingsSettings& settings = meetingsSettings_;
  std::optional<std::string> folder;
  if (*settings.destination == MeetingDestination::folder) folder = settings.folderPath();
  if (!folder) {
    meetingsStore_.setNotedKeys({});
    return;
  }
  services_.queues.asyncGlobal(
      QualityOfService::utility,
      [this, alive = lifetime_.weak(), &mainQueue = services_.mainQueue, folder = std::move(*folder),
       meetings = meetingsStore_.meetingList(), titlePattern = *settings.titlePattern, tags = settings.tagList(),
       timeZone = services_.timeZone] {
        std::vector<MeetingNoteRef> notes;
        const bool accessing = FolderBookmark::startAccessing(folder);
        // A folder that cannot be listed counts as one without notes.
        if (auto open = MeetingNoteFolder::open(folder)) {
          if (auto listed = open->listMeetingNotes(MeetingNoteFolder::listingDepth)) notes = std::move(*listed);
        }
        if (accessing) FolderBookmark::stopAccessing(folder);
        auto keys = notedMeetingKeys(*meetings, notes, titlePattern, tags, timeZone);
        performOnMain(mainQueue, alive,
                      [this, keys = std::move(keys)]() mutable { meetingsStore_.setNotedKeys(std::move(keys)); });
      });
}

void AppState::openMeetingNote(std::string_view key) {
  auto meeting = meetingsStore_.meetingForKey(key);
  if (!meeting) return;
  hideMenuBarPanel();
  MeetingsSettings& settings = meetingsSettings_;
  const std::vector<std::string> tags = settings.tagList();
  std::string noteText = renderMeetingTemplate(*settings.templateText, *meeting, tags, services_.timeZone);

  if (*settings.destination == MeetingDestination::notion) {
    copyMeetingNoteForNotion(*meeting, noteText);
    return;
  }

  auto folder = settings.folderPath();
  if (!folder) {
    openSettings(SettingsTab::meetings);
    return;
  }
  const std::string title = renderMeetingTemplate(*settings.titlePattern, *meeting, tags, services_.timeZone);
  std::string baseName = sanitizedNoteName(title);
  std::optional<std::string> formerBaseName = formerNoteName(title);
  std::string start = formatMeetingDate(meeting->start, "HH:mm", services_.timeZone);
  services_.queues.asyncGlobal(
      QualityOfService::userInitiated,
      [this, alive = lifetime_.weak(), &mainQueue = services_.mainQueue, folder = std::move(*folder),
       meeting = std::move(*meeting), start = std::move(start), baseName = std::move(baseName),
       formerBaseName = std::move(formerBaseName), noteText = std::move(noteText)] {
        const bool accessing = FolderBookmark::startAccessing(folder);
        std::expected<MeetingNoteFolder::Outcome, MeetingNoteError> written =
            std::unexpected(MeetingNoteError::unsafeFolder());
        if (auto open = MeetingNoteFolder::open(folder))
          written = open->openOrCreateNote(*meeting.uid, meeting.date, start, *meeting.title, baseName, noteText,
                                           formerBaseName);
        else
          written = propagate(open);
        if (accessing) FolderBookmark::stopAccessing(folder);
        performOnMain(mainQueue, alive, [this, written = std::move(written), folder]() mutable {
          meetingNoteWritten(std::move(written), folder);
        });
      });
}

void AppState::copyMeetingNoteForNotion(const Meeting&, const std::string& noteText) {
  markWorkStart();
  writeFormattedPasteboard(noteBodyWithoutFrontMatter(noteText), "notion", services_.pasteboard);
  markWorkEnd();
  // An open Notion window comes forward; else an installed Notion starts.
  Workspace& workspace = services_.workspace;
  if (auto running = workspace.runningApplication(notionBundleIdentifier)) {
    workspace.activate(*running);
    showFeedback(CaretFeedback::copiedForNotion());
    return;
  }
  if (auto installed = workspace.applicationPath(notionBundleIdentifier)) {
    workspace.openApplication(*installed);
    showFeedback(CaretFeedback::copiedForNotion());
    return;
  }
  showAlert("Copied for Notion", "Notion isn't installed. Paste the note into a new Notion page in your browser.");
}

void AppState::meetingNoteWritten(std::expected<MeetingNoteFolder::Outcome, MeetingNoteError> result,
                                  const std::string&) {
  if (!result) {
    markFailure();
    showAlert("Couldn't open the meeting note", result.error().description());
    return;
  }
  openMeetingNoteFile(*result);
  refreshNotedMeetings();
}

void AppState::openMeetingNoteFile(const MeetingNoteFolder::Outcome& outcome) {
  auto open = [path = outcome.url](AppState& state) {
    const bool accessing = FolderBookmark::startAccessing(path);
    Workspace& workspace = state.services_.workspace;
    auto obsidian = MeetingNoteFolder::obsidianOpenURL(path);
    if (!obsidian || !workspace.openURL(*obsidian)) workspace.openURL(fileAddress(path));
    if (accessing) FolderBookmark::stopAccessing(path);
  };
  // A new file is given a moment to be noticed by the editor's indexer.
  if (outcome.kind == MeetingNoteFolder::Outcome::Kind::created)
    services_.mainQueue.asyncAfter(newMeetingNoteOpenDelay, weakly(std::move(open)));
  else
    open(*this);
}

void AppState::chooseMeetingNotesFolder() {
  activateApplication();
  auto chosen = services_.fileChooser.chooseToOpen({
      .canChooseFiles = false,
      .canChooseDirectories = true,
      .canCreateDirectories = true,
      .allowsMultipleSelection = false,
      .prompt = "Choose",
      .message = "Choose the folder for meeting notes, for example one in your Obsidian vault.",
  });
  if (chosen.empty()) return;
  auto bookmark = FolderBookmark::makeBookmark(chosen.front());
  if (!bookmark) {
    showAlert("Couldn't use that folder", bookmark.error().description());
    return;
  }
  meetingsSettings_.folderBookmark.set(std::move(*bookmark));
}

void AppState::showAlert(std::string_view message, std::string_view informativeText) {
  activateApplication();
  services_.alerts.runModal(message, informativeText);
}

}  // namespace wf
