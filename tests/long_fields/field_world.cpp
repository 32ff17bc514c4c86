#include "tests/long_fields/field_world.h"

#include <sys/socket.h>

#include <QApplication>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/bridge/notebook_space_source.h"
#include "app/bridge/snippet_space_source.h"
#include "app/caret/terminal_scheme.h"
#include "app/caret/ui/caret_feedback_bubble.h"
#include "app/core/relay_call.h"
#include "app/core/ui/tray_icon.h"
#include "app/keys/stored_shortcut_list.h"
#include "app/menu/ui/app_state_menu_actions.h"
#include "app/menu/ui/menu_window.h"
#include "app/menu/update_status.h"
#include "app/notebook/notebook_file.h"
#include "app/notebook/ui/notebook_window.h"
#include "app/picker/ui/picker_window.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/settings_test_support.h"
#include "platform/base/date_format.h"
#include "platform/base/folder_bookmark.h"
#include "shared/relay/mcp_relay_response.h"
#include "shared/relay/shared_container.h"
#include "shared/relay/socket_io.h"
#include "widget/ui/widget_program.h"

namespace wf::test {
namespace {

// The page the note was saved from is open in a browser the workspace
// knows.
const RunningApplication browser{502, "Firefox", "org.mozilla.firefox"};

// The id is random, so two entries with the same text and time are still distinct. Comment and
// source stay unset; a caller that wants them fills them in afterwards.
NotebookEntry entryAt(Date time, std::string text) {
  NotebookEntry entry;
  entry.id = Uuid::random();
  entry.text = std::move(text);
  entry.timestamp = time;
  return entry;
}

// A scheme with both accents, so the caret colours take it.
TerminalScheme schemeNamed(std::string name) {
  TerminalScheme scheme;
  scheme.name = std::move(name);
  scheme.palette = {{0, RgbColour(0x21222C)}, {4, RgbColour(0xBD93F9)}, {5, RgbColour(0xFF79C6)}};
  scheme.background = RgbColour(0x282A36);
  scheme.foreground = RgbColour(0xF8F8F2);
  return scheme;
}

}  // namespace

FieldWorld::FieldWorld(const FieldInputs& inputs) : inputs_(inputs) {
  // Works on the harness's own keys, pasteboard and scheduler, so the harness must outlive it. The
  // member order in the class sees to that: application_ is declared after h_ and is destroyed
  // before it.
  application_ = std::make_unique<SimulatedApplication>(h_.keys, h_.pasteboard, h_.scheduler);
  // The pickers are the program's windows.
  h_.makePicker = [](PickerView::Options options) -> std::unique_ptr<PickerView> {
    return std::make_unique<PickerWindow>(std::move(options));
  };
  // Has to come before build() and start(), so that the files, settings and events are already
  // there when the state first looks for them.
  arrange();
  state_ = &h_.build();
  state_->start();
  // Assistants may read the meetings, attendees and all.
  state_->mcpConnections().setMeetingsEnabled(true);
  state_->mcpConnections().setMeetingsAttendees(true);
  // The prompt folder, the connection and the notes folder are the user's
  // choices in the settings window.
  (void)state_->promptsStore().addFolder(h_.home / "Prompts");
  // The first list is what the connection may read, the second what it may write: four spaces to
  // read, but only the notebook to add to.
  auto added = state_->mcpConnections().add(inputs_.connectionName,
                                            {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::prompts,
                                             MCPSpace::meetings},
                                            {MCPSpace::notebook}, h_.scheduler.now());
  // The token is read back from the file the store wrote, as a relay would get it. If the
  // connection was refused, token_ stays empty and later calls go out without a valid token.
  if (added) {
    std::ifstream file(state_->mcpConnections().tokenFilePath(added->id));
    std::getline(file, token_);
  }
  notesFolder_ = h_.home / "vault/meetings";
  std::filesystem::create_directories(notesFolder_);
  // The folder is created just before, because the bookmark is made from an existing path and its
  // result is dereferenced without a check.
  state_->meetingsSettings().folderBookmark.set(*FolderBookmark::makeBookmark(notesFolder_));
  // Every section of the menu open, so each row is drawn.
  std::vector<MenuSection> sections = state_->menuSectionStore().sections();
  for (MenuSection& section : sections) section.isCollapsed = false;
  state_->menuSectionStore().setSections(std::move(sections));
  state_->promptsStore().rescan();
  settle();
}

// Termination may leave work queued, so it is run here in the destructor body, while the state,
// the simulated application and the harness still exist.
FieldWorld::~FieldWorld() {
  if (state_) state_->terminate();
  settle();
}

void FieldWorld::arrange() {
  h_.workspace.setFrontmostApplication(editor);
  // A notebook of an established user: the merge of earlier files is done.
  h_.defaults.setInteger(NotebookStore::mergeVersionKey, 2);
  h_.workspace.setRunning(browser, true);

  // The notebook file: a note on each of the last 60 days, three notes of
  // today and the sweep's.
  const Date now = h_.scheduler.now();
  // Day keys are formed in UTC, the same zone the windows and the reloaded store are given. With a
  // local zone here, a note near midnight could be filed under a different day from the one shown.
  const std::string today = formatDate(now, "yyyy-MM-dd", TimeZone::utc());
  NotebookDays days;
  constexpr int earlierDays = 60;
  const std::string_view tail = inputs_.dayKeysTail;
  // Start of the part not yet handed out. With a 130-byte ASCII tail, day 1 ends at 130 * 1 / 60 =
  // 2, day 2 at 4, and day 60 at 130, so the whole tail is used. A tail under 60 bytes leaves some
  // days with an empty piece.
  std::size_t tailFrom = 0;
  for (int day = 1; day <= earlierDays; ++day) {
    const Date then = now.adding(-86400.0 * day);
    std::string key = formatDate(then, "yyyy-MM-dd", TimeZone::utc());
    // A sixtieth of the tail, ending where a code point begins.
    std::size_t tailTo = std::min(tail.size(), tail.size() * day / earlierDays);
    while (tailTo < tail.size() && (static_cast<unsigned char>(tail[tailTo]) & 0xC0) == 0x80) ++tailTo;
    // The length can't go below zero: tailTo grows with the day, and moving it forward past UTF-8
    // continuation bytes keeps that order. For 45 two-byte characters, 90 bytes, the ends are 1
    // moved to 2, 3 moved to 4, then 4, so day 3 gets nothing.
    key += tail.substr(tailFrom, tailTo - tailFrom);
    tailFrom = tailTo;
    days[key].push_back(entryAt(then, "Notes from day " + std::to_string(day) + " of the review"));
  }
  // Offsets are seconds from the scheduler's time. With that at 09:00, today's notes fall at
  // 08:10, 08:40, 09:05 for the sweep's and 09:10, so the sweep's note has neighbours on both
  // sides.
  days[today].push_back(entryAt(now.adding(-3000), "The quarterly numbers are in the shared sheet"));
  days[today].push_back(entryAt(now.adding(-1200), "Ship the menu on Thursday,\nafter the design review"));
  NotebookEntry note = entryAt(now.adding(300), inputs_.noteText);
  note.userComment = inputs_.noteComment;
  // The name must be taken before the note is moved into the day's list below, as its text is gone
  // from this variable afterwards.
  noteFileName_ = mcpFileName(note);
  note.source = NoteSource{.appName = inputs_.noteAppName, .bundleIdentifier = browser.bundleIdentifier,
                           .url = inputs_.noteURL};
  days[today].push_back(std::move(note));
  days[today].push_back(entryAt(now.adding(600), "Ask Grace about the calendar permission text"));
  const std::string notebookFolder = NotebookStore::defaultDirectory(h_.paths);
  // An output stream creates a file but not its folders, so without this the notebook would
  // silently not be written.
  std::filesystem::create_directories(notebookFolder);
  std::ofstream(notebookFolder + "/notebook.json", std::ios::binary) << NotebookFile::encode(days).value();

  // The settings: the shortcuts with a snippet, the caret colours following
  // a colour scheme, the next meeting in the menu bar, notes into a folder.
  std::vector<Shortcut> shortcuts = Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm", false);
  shortcuts.emplace_back(snippetID_, 11, "Sign-off", ShortcutAction::insertCustomText(inputs_.snippet), true);
  // back() is the snippet only because it was appended last; a shortcut added in between would
  // give its name instead. insertSnippet() finds the same shortcut later through snippetID_.
  snippetFileName_ = SnippetSpace::fileName(shortcuts.back());
  h_.defaults.setInteger(AppState::shortcutsVersionKey, AppState::shortcutsVersion);
  h_.defaults.setData(AppState::shortcutsKey, StoredShortcutList::encode(shortcuts).value());
  h_.defaults.setData(TerminalScheme::defaultsKey, schemeNamed(inputs_.schemeName).encode().value());
  h_.defaults.setBoolean(AppState::matchesTerminalKey, true);
  h_.defaults.setBoolean(AppState::showsNextMeetingInMenuBarKey, true);
  h_.defaults.setString(MeetingsSettings::destinationKey, "folder");

  // The prompt folder.
  h_.home.write("Prompts/" + std::string("summarise") + "/SKILL.md",
                "---\nname: " + inputs_.promptName + "\ndescription: " + inputs_.promptDescription + "\n---\n" +
                    inputs_.promptBody + "\n");
  // A fixed second prompt, so the picker and the listing hold an ordinary row beside the one with
  // the swept fields.
  h_.home.write("Prompts/code-review/SKILL.md",
                "---\nname: code-review\ndescription: Review a change\n---\nReview this change:\n{{selection}}\n");

  // The calendar: the series, sharing its details as a recurring event's
  // occurrences do.
  h_.calendar.setAuthorization(CalendarAuthorization::fullAccess);
  h_.calendar.addCalendar({.identifier = "work", .title = "Work", .sourceTitle = std::nullopt});
  CalendarEvent event;
  // Filled in once, before the loop. The loop changes only start and end, so the occurrences carry
  // the same details; editing them inside the loop would give up the sharing.
  CalendarEventDetails& details = event.details.edit();
  details.externalIdentifier = inputs_.meetingUID;
  details.title = inputs_.meetingTitle;
  details.location = inputs_.meetingLocation;
  details.notes = inputs_.meetingDescription;
  details.organizer = CalendarParticipant{.name = inputs_.meetingOrganizer, .url = "mailto:grace@example.com"};
  details.attendees = {CalendarParticipant{.name = inputs_.meetingAttendee, .url = "mailto:ada@example.com"},
                       CalendarParticipant{.name = "Grace Hopper", .url = "mailto:grace@example.com"}};
  event.calendarIdentifier = "work";
  for (int i = 0; i < inputs_.meetingOccurrences; ++i) {
    // Five-minute meetings ten minutes apart. From 09:00, the first runs 09:10 to 09:15, and the
    // last of 32 starts 600 + 600 * 31 = 19,200 seconds on, at 14:20.
    event.start = now.adding(600.0 + 600.0 * i);
    event.end = event.start.adding(300);
    h_.calendar.addEvent(event);
  }
}

// One kind of work can post another: a background result may queue a main-thread callback, which
// may post a Qt event. Hence several rounds. Four is a fixed count, not a check that nothing is
// left, so a longer chain of hand-overs would need more.
void FieldWorld::settle() {
  for (int i = 0; i < 4; ++i) {
    h_.queues.drainAll();
    h_.scheduler.runUntilIdle();
    QApplication::processEvents();
  }
}

// ---- Views ----

QImage FieldWorld::notebookWindow(const char* searchText) {
  NotebookWindow window({
      .store = state_->notebookStore(),
      .pasteboard = h_.pasteboard,
      .workspace = h_.workspace,
      .mainQueue = h_.scheduler,
      .background = h_.queues,
      .clock = h_.scheduler,
      .theme = [this] { return Theme{state_->caretColours()}; },
      .timeZone = TimeZone::utc(),
      .locale = Locale("en_US"),
  });
  // The narrowest width the window allows, where long text has the least room.
  window.resize(NotebookWindow::minimumWidth, 500);
  window.show();
  settle();
  // Null means no search at all. The text is typed only after the first settle, so the search runs
  // on a window that has already loaded its notes.
  if (searchText) {
    window.searchField().setText(QString::fromUtf8(searchText));
    settle();
  }
  return window.grab().toImage();
}

QImage FieldWorld::menuWindow() {
  UpdateStatus updateStatus;
  // Declared before the window, as updateStatus is, because the window is handed references to
  // both; locals are destroyed in reverse order, so the window goes first.
  AppStateMenuActions actions(*state_, h_.pasteboard, h_.workspace);
  MenuWindow window({.view = {.state = *state_,
                              .actions = actions,
                              .updateStatus = updateStatus,
                              .updater = nullptr,
                              .mainQueue = h_.scheduler,
                              .clock = h_.scheduler,
                              .timeZone = TimeZone::utc(),
                              .locale = Locale("en_US_POSIX"),
                              .availableHeight = nullptr,
                              .quit = [] {}},
                     .trayGeometry = [] { return std::optional<QRect>(); }});
  window.show();
  settle();
  return window.grab().toImage();
}

QImage FieldWorld::settingsWindow(SettingsTab tab) {
  SettingsRoot root(settingsServicesOver(h_, *state_));
  // Chosen before the window is made, so it is built with this tab selected. The setting belongs
  // to the shared state and stays in place after the call.
  state_->settingsTab.set(tab);
  std::unique_ptr<QWidget> window(root.makeWindow());
  window->show();
  settle();
  return window->grab().toImage();
}

namespace {

// The picker window AppState made, on screen at its panel's size.
QImage drawPicker(PickerView& made) {
  // The cast holds because the constructor's makePicker makes nothing but PickerWindow. Another
  // factory in the harness would make it undefined behaviour.
  auto& window = static_cast<PickerWindow&>(made);
  const PanelSize size = made.showsPreview() ? PickerView::promptPickerSize(made.items().size())
                                             : PickerView::groupPickerSize(made.items().size());
  window.resize(int(size.width), int(size.height));
  window.show();
  QApplication::processEvents();
  return window.grab().toImage();
}

}  // namespace

QImage FieldWorld::snippetPicker() {
  state_->openPicker(PickerGroup::builtInSnippetsID());
  settle();
  // A null image tells the caller that no picker was made. Otherwise the last one in the list is
  // drawn, the most recent.
  if (h_.pickers.empty()) return {};
  return drawPicker(*h_.pickers.back());
}

QImage FieldWorld::promptPicker() {
  state_->openPromptPicker();
  // The prompt picker may appear only after some delay, so time is moved on in steps of 0.1 s, at
  // most 0.8 s in all, stopping once the list holds a picker.
  for (int i = 0; i < 8 && h_.pickers.empty(); ++i) {
    h_.scheduler.advance(0.1);
    settle();
  }
  if (h_.pickers.empty()) return {};
  return drawPicker(*h_.pickers.back());
}

// Replays the messages the harness recorded instead of catching them live. The record is not
// cleared, so a second call draws and returns the earlier messages again.
std::vector<std::string> FieldWorld::drawCaretMessages() {
  CaretFeedbackBubble bubble({.mainQueue = h_.scheduler, .workspace = h_.workspace, .trayGeometry = [] {
                                return std::optional<QRect>(QRect(1800, 0, 24, 24));
                              }});
  std::vector<std::string> texts;
  for (const auto& shown : h_.feedback->shown) {
    bubble.show(shown.face, shown.text, shown.theme, shown.scheme);
    QApplication::processEvents();
    if (bubble.panel()) (void)bubble.panel()->grab();
    texts.push_back(shown.text);
  }
  return texts;
}

std::string FieldWorld::trayToolTip() {
  TrayIcon tray(state_->caret(), {});
  settle();
  return tray.icon().toolTip().toStdString();
}

QImage FieldWorld::widget() {
  const std::string png = h_.home / "widget.png";
  WidgetCommandLine line;
  line.renderPath = png;
  // Goes through a PNG on disk and reads the notebook by way of the harness's paths, not the
  // running state. A non-zero result gives a null image, as does a PNG that Qt can't load.
  if (WidgetProgram(h_.paths).render(line) != 0) return {};
  return QImage(QString::fromStdString(png));
}

// ---- Actions ----

void FieldWorld::saveSelection(const std::string& text) {
  application_->selectText(text);
  state_->saveSelectionToNotebook(false);
  // Moves the clock on for steps of the save that wait on a timer; settle() then runs what they
  // left behind.
  h_.scheduler.advance(1.0);
  settle();
}

void FieldWorld::insertSnippet() {
  // As the snippet's key does.
  for (const Shortcut& shortcut : *state_->shortcuts) {
    if (shortcut.id() != snippetID_) continue;
    // as() gives null for an action of another kind, so nothing is inserted if the shortcut no
    // longer holds custom text.
    if (auto snippet = shortcut.action.as<ShortcutAction::InsertCustomText>()) state_->insertCustomText(snippet->text);
  }
  h_.scheduler.advance(1.0);
  settle();
}

void FieldWorld::openMeetingNote(bool forNotion) {
  // Set before the note is opened, since it decides where the note goes. It also stays set for
  // later calls.
  state_->meetingsSettings().destination.set(forNotion ? MeetingDestination::notion : MeetingDestination::folder);
  const auto& meetings = state_->meetingsStore().meetings();
  if (meetings.empty()) return;
  // An own copy of the id, so the key stays valid even if the list of meetings is replaced while
  // the note is being opened.
  const std::string key(meetings.front().id());
  state_->openMeetingNote(key);
  h_.scheduler.advance(1.0);
  settle();
}

void FieldWorld::refreshNotedMeetings() {
  state_->refreshNotedMeetings();
  settle();
}

void FieldWorld::refreshMeetings() {
  state_->meetingsStore().refresh(h_.scheduler.now());
  settle();
}

void FieldWorld::importScheme(const std::string& fileName, const std::string& content) {
  const std::string path = h_.home / fileName;
  h_.home.write(fileName, content);
  (void)state_->importTerminalScheme(path);
  settle();
}

void FieldWorld::reloadNotebook() {
  // A second store beside the state's own, which is left as it is. It is local, so settle() must
  // run before the return, while background work it queued can still reach it.
  NotebookStore store({.defaults = h_.defaults,
                       .widgetCenter = h_.widgets,
                       .clock = h_.scheduler,
                       .paths = h_.paths,
                       .timeZone = TimeZone::utc(),
                       .displayLocale = Locale("en_US_POSIX"),
                       .background = &h_.queues});
  (void)store.sortedDayKeys();
  settle();
}

void FieldWorld::appendNote(const std::string& text) {
  (void)state_->notebookStore().appendEntry(entryAt(h_.scheduler.now(), text));
  settle();
}

// ---- The bridge ----

std::string FieldWorld::call(const std::string& tool, const Json& arguments) {
  const Json request{{"token", token_}, {"tool", tool}, {"arguments", arguments}};
  RelayCall relay(relaySocketPath(h_.paths), request.dump(), 64 << 20);
  // The socket server answers from this same process, and its tools may need the main queue.
  // Pumping the scheduler keeps that work running; a plain blocking wait could leave both sides
  // waiting for each other. An empty string means the wait ended without an answer.
  if (!h_.scheduler.pumpUntil([&] { return relay.done(); })) return {};
  return relay.answer();
}

std::vector<std::string> FieldWorld::listedNames(const std::string& space) {
  std::vector<std::string> names;
  auto response = MCPRelayResponse::decode(call("list_files", {{"space", space}}));
  if (!response) return names;
  // With exceptions off, text that isn't JSON, such as a plain error message, parses to a
  // discarded value, which is not an object. The result is then an empty list, so a caller can't
  // tell a failed call from a space without files.
  const Json body = Json::parse(response->text, nullptr, false);
  if (!body.is_object() || !body.contains("files")) return names;
  for (const Json& file : body["files"]) names.push_back(file["name"].get<std::string>());
  return names;
}

}  // namespace wf::test
