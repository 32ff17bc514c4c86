#pragma once
// The application over fakes, as a person uses it on an ordinary day, with
// one field of outside data made whatever the sweep asks: a few notes of
// today (one of them the sweep's, saved from a browser with a comment), a
// prompt folder, a snippet, a connection, a colour scheme and a meeting
// series. Everything comes in as it does for the program: the notebook
// file, the stored settings, the files of the prompt folder, the calendar's
// events. The world then opens the program's own views and answers over its
// own bridge, so each path the sweep measures is the one the program runs.
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/app_state_test_support.h"
#include "app/core/simulated_application.h"
#include "platform/base/json.h"

namespace wf::test {

// What outside data holds in the world: ordinary values unless the sweep
// replaces one.
struct FieldInputs {
  // The sweep's note, saved today at 09:05 from a browser, with a comment.
  std::string noteText = "Ada suggested caching the key column width";
  std::string noteComment = "for the menu review";
  std::string noteAppName = "Firefox";
  std::string noteURL = "https://example.com/rfc/menu-sections";
  // Added to the key of each of the 60 earlier days in the notebook file,
  // each day taking a sixtieth of it: the keys are outside data like the
  // rest of the file.
  std::string dayKeysTail;

  // A meeting series of today, one occurrence every ten minutes from 09:10.
  std::string meetingUID = "weekly-sync-7f3a@example.com";
  std::string meetingTitle = "Weekly sync";
  std::string meetingLocation = "Room 4";
  std::string meetingOrganizer = "Grace Hopper";
  std::string meetingDescription = "Agenda in the shared doc";
  std::string meetingAttendee = "Ada Lovelace";
  int meetingOccurrences = 32;

  // One prompt of the prompt folder, as its SKILL.md says.
  std::string promptName = "summarise";
  std::string promptDescription = "Summarise the selection in three bullets";
  std::string promptBody = "Summarise in three bullets:\n{{selection}}";

  // The text a snippet shortcut inserts.
  std::string snippet = "Best regards,\nAda";
  // The name of the assistant connection that calls the bridge.
  std::string connectionName = "Claude";
  // The colour scheme the caret colours follow, as stored.
  std::string schemeName = "Dracula";
};

class FieldWorld {
 public:
  explicit FieldWorld(const FieldInputs& inputs);
  ~FieldWorld();
  FieldWorld(const FieldWorld&) = delete;
  FieldWorld& operator=(const FieldWorld&) = delete;

  AppState& state() { return *state_; }
  AppStateHarness& harness() { return h_; }
  const FieldInputs& inputs() const { return inputs_; }
  const std::string& notesFolder() const { return notesFolder_; }
  // The names the bridge lists the sweep's note and snippet under.
  const std::string& noteFileName() const { return noteFileName_; }
  const std::string& snippetFileName() const { return snippetFileName_; }

  // Our deferred work, the background queues and Qt's posted events, until
  // the views have settled.
  void settle();

  // ---- The views, each made, shown, laid out and drawn as on screen ----
  QImage notebookWindow(const char* searchText = nullptr);
  QImage menuWindow();
  QImage settingsWindow(SettingsTab tab);
  // The snippet picker (a group's rows) or the prompt picker (its rows and
  // the preview of the selected prompt), opened as the shortcuts open them.
  QImage snippetPicker();
  QImage promptPicker();
  // The messages Caret showed since the world was made, each drawn in its
  // bubble.
  std::vector<std::string> drawCaretMessages();
  // The tray icon's tooltip.
  std::string trayToolTip();
  // The widget's rendering of the notebook file, as `wrenfold-widget
  // --render` draws it.
  QImage widget();

  // ---- Actions ----
  void saveSelection(const std::string& text);
  void insertSnippet();
  // The meeting's note: written into the notes folder, or copied for Notion.
  void openMeetingNote(bool forNotion);
  void refreshNotedMeetings();
  void refreshMeetings();
  void importScheme(const std::string& fileName, const std::string& content);
  // A notebook store made anew over the notebook file, as at the next start.
  void reloadNotebook();
  void appendNote(const std::string& text);

  // ---- The bridge, through its socket ----
  // The relay's answer as it arrives: a JSON response whose text is the
  // tool's answer body; empty when none came.
  std::string call(const std::string& tool, const Json& arguments = Json::object());
  // The names a space lists, in order.
  std::vector<std::string> listedNames(const std::string& space);

 private:
  void arrange();

  FieldInputs inputs_;
  AppStateHarness h_;
  std::unique_ptr<SimulatedApplication> application_;
  AppState* state_ = nullptr;
  std::string token_;
  std::string notesFolder_;
  std::string noteFileName_;
  Uuid snippetID_ = Uuid::random();
  std::string snippetFileName_;
};

}  // namespace wf::test
