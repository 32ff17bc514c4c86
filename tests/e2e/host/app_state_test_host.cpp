// The whole application core as the bridge's end-to-end tests see it: the
// real AppState with its stores in $HOME (the notebook file in the app
// group's container, user defaults, token files), its socket server and tool
// service, the Qt main loop, and fakes for the desktop (the clipboard, the
// keys we post and the application in front, which copies the selection the
// test gives it), with the settings window over it, drawn offscreen.
//
// Control lines: one JSON object per line on standard input, one JSON answer
// per line on standard output (other lines there are diagnostics). The end
// of standard input quits the application as the menu's Quit does.
//   {"cmd":"connect","name":..}      -> {"tokenFile"}  (every space, notes may be added)
//   {"cmd":"save","text":..}         selects the text in the application in
//                                    front and runs the save shortcut; answers
//                                    once the save has run -> {"feedback"}
//   {"cmd":"notebook"}               -> {"texts":[..],"sources":[..]} as AppState holds them
//   {"cmd":"addInSettings","name":..,"spaces":[..],"addsNotes":bool}
//                                    opens Settings on Connections, fills in
//                                    the add sheet as a user would and presses
//                                    Add and both Copy buttons -> {"terminalCommand",
//                                    "desktopConfig" (as copied), "shownTexts" (the
//                                    sheet's labels and snippets)}; then presses Done
//   {"cmd":"revokeInSettings","name":..}
//                                    presses Revoke on that connection's row and
//                                    confirms -> {"connections": how many are left}
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "app/core/app_state.h"
#include "app/core/window_opener.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/fake_recognizer_loader.h"
#include "app/settings/ui/add_connection_sheet.h"
#include "app/settings/ui/connection_config_view.h"
#include "app/settings/ui/connection_row.h"
#include "app/settings/ui/connections_tab.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/settings_split_view.h"
#include "app/settings/ui/settings_view.h"
#include "platform/base/json.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_alerts.h"
#include "platform/fake/fake_application_activation.h"
#include "platform/fake/fake_calendar_store.h"
#include "platform/fake/fake_caps_lock_remap.h"
#include "platform/fake/fake_directory_watcher.h"
#include "platform/fake/fake_event_tap.h"
#include "platform/fake/fake_file_chooser.h"
#include "platform/fake/fake_key_synthesizer.h"
#include "platform/fake/fake_login_items.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/wav_file_audio_input.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/posix_process_runner.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/thread_queues.h"
#include "shared/relay/shared_container.h"
#include "tests/e2e/host/control_lines.h"

namespace wf {
namespace {

// The application in front: Command-C copies its selection.
class FrontApplication {
 public:
  FrontApplication(FakeKeySynthesizer& keys, FakePasteboard& pasteboard) {
    keys.setApplicationReaction([this, &pasteboard](const SyntheticKeyEvent& event) {
      if (event.keyDown && (event.flags & ModifierFlag::command) && event.keyCode == 8 && selection)
        pasteboard.simulateOtherAppCopy(*selection);
    });
  }
  std::optional<std::string> selection;
};

// The settings window as the application's window router opens it, over
// the application's settings root; one window, made when first opened.
class SettingsWindow final : public WindowOpener {
 public:
  SettingsWindow(AppState& state, Workspace& workspace, Alerts& alerts, Pasteboard& pasteboard, const Clock& clock,
                 MainQueue& mainQueue, std::string relayPath)
      : root_({.state = state,
               .workspace = workspace,
               .alerts = alerts,
               .pasteboard = pasteboard,
               .clock = clock,
               .mainQueue = mainQueue,
               .addresses = {},
               .relayPath = [relayPath] { return relayPath; },
               .timeZone = TimeZone::utc(),
               .mayFollowTerminal = false}) {}

  void openWindow(std::string_view identifier) override {
    if (identifier != "settings") return;
    if (!window_) window_.reset(static_cast<SettingsView*>(root_.makeWindow()));
    window_->show();
  }
  // Only the settings window is here, and nothing shows it hidden.
  void prepareWindow(std::string_view) override {}

  // The section shown, once the window is open.
  QWidget* page() const { return window_ ? window_->splitView().page() : nullptr; }

 private:
  SettingsRoot root_;
  std::unique_ptr<SettingsView> window_;
};

// Every text the widget shows: its labels and its text boxes (the set-up
// snippets).
std::vector<std::string> shownTexts(QWidget& widget) {
  std::vector<std::string> texts;
  for (QLabel* label : widget.findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  for (QPlainTextEdit* box : widget.findChildren<QPlainTextEdit*>()) texts.push_back(box->toPlainText().toStdString());
  return texts;
}

class Host {
 public:
  Host(const Paths& paths, std::string relayPath)
      : paths_(paths),
        defaults_(paths.standardDefaultsFile()),
        mainQueue_(clock_),
        front_(keys_, pasteboard_),
        state_(AppState::Services{
            .paths = paths_,
            .defaults = defaults_,
            .sharedDefaults = nullptr,
            .mainQueue = mainQueue_,
            .clock = clock_,
            .queues = queues_,
            .pasteboard = pasteboard_,
            .keySynthesizer = keys_,
            .eventTap = eventTap_,
            .workspace = workspace_,
            .accessibility = accessibility_,
            .activation = activation_,
            .capsLockRemap = capsLockRemap_,
            .processes = processes_,
            .directoryWatcher = directoryWatcher_,
            .widgetCenter = widgets_,
            .calendarStore = calendar_,
            .loginItems = loginItems_,
            .alerts = alerts_,
            .fileChooser = fileChooser_,
            .audioInput = microphone_,
            .modelDownloader = modelDownloader_,
            .recognizerLoader = recognizerLoader_,
            .showMicrophoneDenied = {},
        }),
        settings_(state_, workspace_, alerts_, pasteboard_, clock_, mainQueue_, std::move(relayPath)) {
    state_.setOpenWindowAction(&settings_);
    workspace_.setFrontmostApplication(RunningApplication{4711, "Editor", "org.example.editor"});
    state_.start();
  }

  bool bridgeRunning() { return state_.mcpServer() != nullptr; }
  void quit() {
    state_.terminate();
    // A failed write is logged by the store itself; the host has no one else to tell.
    (void)defaults_.flush();
  }
  MainQueue& mainQueue() { return mainQueue_; }

  void command(const std::string& line) {
    auto parsed = parseJson(line);
    if (!parsed || !parsed->is_object()) return reply({{"error", "not a JSON object"}});
    const Json& c = *parsed;
    const std::string cmd = c.value("cmd", "");
    if (cmd == "connect") {
      auto added = state_.mcpConnections().add(
          c.value("name", "Assistant"), {MCPSpace::notebook, MCPSpace::snippets, MCPSpace::prompts, MCPSpace::meetings},
          {MCPSpace::notebook}, clock_.now());
      if (!added) return reply({{"error", added.error().description()}});
      return reply({{"tokenFile", state_.mcpConnections().tokenFilePath(added->id)}});
    }
    if (cmd == "save") {
      front_.selection = c.value("text", "");
      state_.saveSelectionToNotebook(false);
      // The save reads the copy after its fixed wait; answer just after.
      mainQueue_.asyncAfter(AppState::saveCopyWait + 0.05, [this] {
        reply({{"feedback", state_.caret().state() == CaretState::saved ? "saved" : "not saved"}});
      });
      return;
    }
    if (cmd == "notebook") {
      Json texts = Json::array(), sources = Json::array();
      for (const auto& entry : state_.allNotebookEntries()) {
        texts.push_back(entry.text);
        sources.push_back(entry.source ? entry.source->appName : "");
      }
      return reply({{"texts", texts}, {"sources", sources}});
    }
    if (cmd == "addInSettings") return addInSettings(c);
    if (cmd == "revokeInSettings") return revokeInSettings(c.value("name", ""));
    reply({{"error", "unknown command"}});
  }

 private:
  // The Connections section, opened as the menu's Settings item opens it.
  ConnectionsTab* connectionsSection() {
    state_.openSettings(SettingsTab::connections);
    QApplication::processEvents();
    return dynamic_cast<ConnectionsTab*>(settings_.page());
  }

  void addInSettings(const Json& c) {
    ConnectionsTab* section = connectionsSection();
    if (!section) return reply({{"error", "the Connections section did not open"}});
    section->addConnectionButton().click();
    AddConnectionSheet* sheet = section->addSheet();
    if (!sheet) return reply({{"error", "no add sheet"}});
    QTest::keyClicks(&sheet->nameField(), QString::fromStdString(c.value("name", "")));
    for (const std::string& raw : c.value("spaces", std::vector<std::string>{})) {
      auto space = mcpSpaceFromRawValue(raw);
      QCheckBox* toggle = space ? sheet->spaceToggle(*space) : nullptr;
      if (!toggle) return reply({{"error", "the sheet offers no space " + raw}});
      toggle->click();
    }
    if (c.value("addsNotes", false)) sheet->readAndAddNotes().click();
    if (!sheet->addButton().isEnabled()) return reply({{"error", "Add is not enabled"}});
    sheet->addButton().click();
    if (!sheet->errorText().isEmpty()) return reply({{"error", sheet->errorText().toStdString()}});
    ConnectionConfigView* setUp = sheet->setUp();
    if (!setUp) return reply({{"error", "no set-up after Add"}});
    setUp->copyTerminalButton().click();
    const std::string terminalCommand = pasteboard_.string().value_or("");
    setUp->copyDesktopButton().click();
    const std::string desktopConfig = pasteboard_.string().value_or("");
    const std::vector<std::string> shown = shownTexts(*sheet);
    setUp->doneButton().click();
    QApplication::processEvents();
    reply({{"terminalCommand", terminalCommand}, {"desktopConfig", desktopConfig}, {"shownTexts", shown}});
  }

  void revokeInSettings(const std::string& name) {
    ConnectionsTab* section = connectionsSection();
    if (!section) return reply({{"error", "the Connections section did not open"}});
    // The rows follow the store's order.
    const auto& connections = state_.mcpConnections().connections();
    auto it = std::find_if(connections.begin(), connections.end(),
                           [&name](const MCPConnection& connection) { return connection.name == name; });
    const auto index = static_cast<std::size_t>(it - connections.begin());
    if (it == connections.end() || index >= section->connectionRows().size())
      return reply({{"error", "no row for " + name}});
    section->connectionRows()[index]->revokeButton().click();
    if (!section->revokeConfirmButton()) return reply({{"error", "no confirmation"}});
    section->revokeConfirmButton()->click();
    QApplication::processEvents();
    reply({{"connections", state_.mcpConnections().connections().size()}});
  }

  const Paths& paths_;
  PlistUserDefaults defaults_;
  SystemClock clock_;
  QtMainQueue mainQueue_;
  ThreadQueues queues_;
  FakePasteboard pasteboard_;
  FakeKeySynthesizer keys_;
  FakeEventTap eventTap_;
  FakeWorkspace workspace_;
  FakeAccessibility accessibility_{false};
  FakeApplicationActivation activation_;
  FakeCapsLockRemap capsLockRemap_;
  PosixProcessRunner processes_;
  FakeDirectoryWatcher directoryWatcher_;
  FakeWidgetCenter widgets_;
  FakeCalendarStore calendar_;
  FakeLoginItems loginItems_;
  FakeAlerts alerts_;
  FakeFileChooser fileChooser_;
  // Dictation is not offered here; its peers stay idle.
  WavFileAudioInput microphone_{WavFile{16000, 1, {}}};
  test::FakeModelDownloader modelDownloader_;
  test::FakeRecognizerLoader recognizerLoader_;
  FrontApplication front_;
  AppState state_;
  SettingsWindow settings_;
};

}  // namespace
}  // namespace wf

// Usage: app_state_test_host [<relay program the set-up texts start>]
int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  // The windows are drawn, never shown on a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const wf::Paths paths = wf::Paths::fromProcessEnvironment();
  wf::Host host(paths, argc > 1 ? argv[1] : "wrenfold-mcp");
  if (!host.bridgeRunning()) {
    std::fprintf(stderr, "app_state_test_host: the bridge did not start\n");
    return 1;
  }
  wf::reply({{"ready", true}, {"socket", wf::relaySocketPath(paths)}});

  wf::readControlLines(host.mainQueue(), [&host](const std::string& line) { host.command(line); });

  int status = app.exec();
  host.quit();
  return status;
}
