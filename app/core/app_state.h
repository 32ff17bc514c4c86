#pragma once
// AppState: the application's one controller. It owns every store and
// popup host, holds the settings that belong to no other part of the
// program, loads and migrates the shortcut list and the picker groups,
// wires the reactions between its stores (Caret, the menu sections, the
// meetings, the widget's colours), starts and stops the key interceptor,
// and performs every action that a shortcut, the menu, a picker or the
// settings window asks for.
//
// The composition root (app/core/main.cpp) makes exactly one and hands it
// on by reference; there is no global instance. Everything it depends on
// arrives through Services (the system seams, and the peers of dictation
// the program makes) and Components (what later components of the program
// build and the root may replace; each has a null stand-in).
//
// The class is split by responsibility over several files:
//   app_state.cpp                    creation and the subscriptions between stores
//   app_state_settings.cpp           settings persistence, shortcut and picker-group
//                                    loading, caret colours and the widget mirror
//   app_state_lifecycle.cpp          start-up, the key interceptor, the Accessibility
//                                    wait, windows, termination
//   app_state_feedback.cpp           Caret's marks and the feedback messages
//   app_state_text_actions.cpp       snippets and rich paste, the shortcut of a key
//   app_state_clipboard_actions.cpp  the second clipboard
//   app_state_shortcut_editing.cpp   adding shortcuts, switching them on and off
//   app_state_picker_actions.cpp     pickers and the menu panel
//   app_state_notebook_actions.cpp   saving selections to the notebook
//   app_state_apple_shortcuts.cpp    running Apple Shortcuts
//   app_state_meeting_actions.cpp    meeting notes
//   app_state_bridge.cpp             the assistant bridge's socket server
//
// Published fields follow platform/base/published.h: a write from outside
// the constructor (code or a view's binding) runs the field's write effect;
// the constructor's own assignments run none.
//
// Main thread only. Work that other threads do for it hops to the main
// queue first; every deferred step holds it weakly and does nothing once it
// is gone.
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "app/bridge/mcp_socket_server.h"
#include "app/caret/app_appearance.h"
#include "app/caret/caret_colour.h"
#include "app/caret/caret_feedback.h"
#include "app/caret/caret_feedback_panel.h"
#include "app/caret/caret_state_model.h"
#include "app/caret/ghostty_config.h"
#include "app/caret/terminal_scheme_store.h"
#include "app/core/window_opener.h"
#include "app/dictation/dictation_controller.h"
#include "app/dictation/dictation_model_store.h"
#include "app/dictation/dictation_wiring.h"
#include "app/dictation/model_downloader.h"
#include "app/dictation/speech_recognizer.h"
#include "app/keys/key_interceptor.h"
#include "app/keys/keystrokes.h"
#include "app/keys/shortcut.h"
#include "app/meetings/calendar_meeting_store.h"
#include "app/meetings/meetings_settings.h"
#include "app/meetings/meetings_store.h"
#include "app/menu/menu_section_store.h"
#include "app/notebook/notebook_store.h"
#include "app/picker/floating_panel_controller.h"
#include "app/picker/picker_group.h"
#include "app/picker/prompts_store.h"
#include "app/settings/settings_tab.h"
#include "platform/accessibility.h"
#include "platform/audio_input.h"
#include "platform/application_activation.h"
#include "platform/base/calendar.h"
#include "platform/base/lifetime.h"
#include "platform/base/locale.h"
#include "platform/base/paths.h"
#include "platform/base/published.h"
#include "platform/base/time_zone.h"
#include "platform/calendar.h"
#include "platform/caps_lock_remap.h"
#include "platform/clock.h"
#include "platform/directory_watcher.h"
#include "platform/event_tap.h"
#include "platform/file_coordination.h"
#include "platform/key_synthesis.h"
#include "platform/login_items.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/serial_queue.h"
#include "platform/user_defaults.h"
#include "platform/widget_center.h"
#include "platform/workspace.h"

namespace wf {

class AppStateKeyActions;

class AppState {
 public:
  // The system seams, built by the composition root. Every reference must
  // outlive the controller.
  struct Services {
    const Paths& paths;
    // The standard user defaults.
    UserDefaults& defaults;
    // The app group's shared defaults (the widget's colour mirror); null
    // when they are unavailable.
    UserDefaults* sharedDefaults;
    MainQueue& mainQueue;
    const Clock& clock;
    BackgroundQueues& queues;
    Pasteboard& pasteboard;
    KeySynthesizer& keySynthesizer;
    EventTap& eventTap;
    Workspace& workspace;
    Accessibility& accessibility;
    ApplicationActivation& activation;
    // Makes Caps Lock the Vetch key while the interceptor runs.
    CapsLockRemap& capsLockRemap;
    DirectoryWatcher& directoryWatcher;
    WidgetCenter& widgetCenter;
    CalendarStore& calendarStore;
    LoginItems& loginItems;
    // Dictation's peers: the microphone, the model's download, the
    // recognizer process (QtAudioInput, CurlModelDownloader and
    // ChildProcessRecognizerLoader in the program).
    AudioInput& audioInput;
    ModelDownloader& modelDownloader;
    SpeechRecognizerLoader& recognizerLoader;
    // Whether this computer can dictate (isDictationSupported), asked once
    // by the program.
    bool dictationSupported = false;
    // The alert about a microphone that cannot be used: a view, made by the
    // program.
    std::function<void()> showMicrophoneDenied;
    FileCoordination& coordination = FileCoordination::passThrough();
    // Where Ghostty's configuration is, asked afresh for every lookup.
    std::function<GhosttyConfig()> ghostty = &GhosttyConfig::current;
    TimeZone timeZone = TimeZone::current();
    Locale locale = Locale::current();
    // This process, told apart from other applications that come forward.
    pid_t processIdentifier = ::getpid();
  };

  // What later components of the program build; an empty member gets its null
  // stand-in (app/core/null_*.h).
  struct Components {
    // The bubble that shows feedback messages under the tray icon.
    std::unique_ptr<CaretFeedbackPanel> feedbackPanel;
    // The hosts of the keyboard picker and of the notebook's comment popup.
    std::unique_ptr<FloatingPanelController> pickerPanelController;
    std::unique_ptr<FloatingPanelController> commentPanelController;
  };

  // ---- Settings keys (standard user defaults) ----
  static constexpr std::string_view isActiveKey = "isActive";
  static constexpr std::string_view dateFormatKey = "dateFormat";
  static constexpr std::string_view timeFormatKey = "timeFormat";
  static constexpr std::string_view appearanceKey = "appearance";
  static constexpr std::string_view matchesTerminalKey = "caretColour.matchesTerminal.v1";
  static constexpr std::string_view showsNextMeetingInMenuBarKey = "showsNextMeetingInMenuBar";
  static constexpr std::string_view showsCaretMessagesKey = "showsCaretMessages";
  static constexpr std::string_view shortcutsKey = "shortcuts";
  static constexpr std::string_view shortcutsVersionKey = "shortcutsVersion";
  static constexpr std::string_view pickerGroupsKey = "pickerGroups";
  static constexpr std::string_view welcomeShownKey = "welcome.shown.v1";

  static constexpr std::string_view defaultDateFormat = "yyyy-MM-dd";
  static constexpr std::string_view defaultTimeFormat = "HH:mm";
  // The version of the stored shortcut list; older lists are backed up once.
  static constexpr std::int64_t shortcutsVersion = 13;
  // The key the snippet picker shortcut gets when it is added (F).
  static constexpr std::uint16_t snippetPickerKeyCode = 3;
  // A meetings setting changed this long ago without another change: the
  // meetings are fetched again.
  static constexpr double meetingsSettingsDebounce = 0.5;
  static constexpr double accessibilityRecheckInterval = 1.0;
  // How long a copy into the second clipboard waits for the selection.
  static constexpr double secondaryCopyWait = 0.1;

  // Builds every store, reads the settings, loads and migrates the lists,
  // installs the subscriptions and fetches the meetings. Starts nothing:
  // start() does.
  AppState(Services services, Components components = {});
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // ---- Published state ----
  // Fires before any published field changes, and relays the stores'
  // own signals, so views that observe the controller redraw.
  ChangeSignal willChange;

  // Whether the Vetch key is switched on ("isActive").
  Published<bool> isActive{true, &willChange};
  Published<bool> isVetchKeyDown{false, &willChange};
  Published<std::vector<Shortcut>> shortcuts{{}, &willChange};
  // Whether the permission to intercept keys is known to be granted.
  Published<bool> hasAccessibility{false, &willChange};
  Published<std::string> dateFormat{std::string(defaultDateFormat), &willChange};
  Published<std::string> timeFormat{std::string(defaultTimeFormat), &willChange};
  // Whether the application starts at login; read from the login items.
  Published<bool> launchAtLogin{false, &willChange};
  Published<AppAppearance> appearance{AppAppearance::system, &willChange};
  Published<bool> matchesTerminal{false, &willChange};
  Published<bool> showsNextMeetingInMenuBar{false, &willChange};
  Published<bool> showsCaretMessages{true, &willChange};
  // The section the settings window shows next.
  Published<SettingsTab> settingsTab{SettingsTab::general, &willChange};
  // The notebook was asked for before a window could be opened; the menu
  // window opens it and clears the flag.
  Published<bool> openNotebookRequested{false, &willChange};
  Published<std::vector<PickerGroup>> pickerGroups{{}, &willChange};
  Published<std::vector<std::string>> availableAppleShortcuts{{}, &willChange};

  // The caret colour the user chose; changed only through setCaretColour.
  CaretColour caretColour() const { return *caretColour_; }
  Subscription observeCaretColour(std::function<void(const CaretColour&)> handler) {
    return caretColour_.subscribe(std::move(handler));
  }

  // ---- Owned objects ----
  TerminalSchemeStore& terminalSchemes() { return terminalSchemes_; }
  CaretFeedbackPanel& feedbackPanel() { return *feedbackPanel_; }
  // The second clipboard: absent at launch, in memory only.
  const std::optional<std::string>& secondaryClipboard() const { return secondaryClipboard_; }
  NotebookStore& notebookStore() { return notebookStore_; }
  MenuSectionStore& menuSectionStore() { return menuSectionStore_; }
  MeetingsStore& meetingsStore() { return meetingsStore_; }
  MeetingsSettings& meetingsSettings() { return meetingsSettings_; }
  PromptsStore& promptsStore() { return promptsStore_; }
  MCPConnectionStore& mcpConnections() { return mcpConnections_; }
  MCPActivityLog& mcpActivity() { return mcpActivity_; }
  MCPRequestReceipts& mcpReceipts() { return mcpReceipts_; }
  // The bridge's socket server while it runs; null otherwise.
  MCPSocketServer* mcpServer() { return mcpServer_.get(); }
  CaretStateModel& caret() { return caret_; }
  // The speech model store over "<Application Support>/Wrenfold/Models".
  DictationModelStore& dictationModel() { return dictation_->dictationModel(); }
  // The dictation controller, made on first use and then kept.
  DictationController& dictation() { return dictation_->dictation(); }
  // The key interceptor once made (it may be stopped); null before.
  KeyInterceptor* keyInterceptor() { return keyInterceptor_.get(); }
  FloatingPanelController& pickerPanelController() { return *pickerPanelController_; }
  FloatingPanelController& commentPanelController() { return *commentPanelController_; }
  Keystrokes& keystrokes() { return keystrokes_; }
  // The application active before this one (the target of menu actions).
  const std::optional<RunningApplication>& previousApp() const { return previousApp_; }
  // What the key interceptor holds: the controller's actions, gone with it.
  std::weak_ptr<VetchKeyActions> keyActions() const;

  // The window-opening action: none until the tray icon (or, without a
  // tray, the application's window router) is on screen.
  WindowOpener* openWindowAction() const { return openWindowAction_; }
  void setOpenWindowAction(WindowOpener* opener) { openWindowAction_ = opener; }

  // ---- Settings (app_state_settings.cpp) ----
  // Store the lists as JSON; an encoding failure stores nothing.
  void saveShortcuts();
  void savePickerGroups();
  // Gives every insert-date shortcut the date format and every insert-time
  // shortcut the time format, then stores the list.
  void applyFormatsToShortcuts();
  // The colour tones in force: the terminal scheme's when following it and
  // it has a mapping, else the chosen colour's preset tones.
  CaretColour::Tones caretColours() const;
  void setCaretColour(CaretColour colour);
  // Mirrors the colours into the shared defaults for the widget when they
  // differ from what is stored there, then asks the widget to reload.
  void publishCaretColourToWidget();
  // A save of the user defaults failed: the first time in this process the
  // user sees it on Caret; later failures are only logged by the defaults.
  void defaultsSaveFailed();

  // ---- Start-up and lifecycle (app_state_lifecycle.cpp) ----
  // Once, after launch: the key interceptor (or the wait for the
  // permission), the dictation controller, the bridge, Ghostty following,
  // and the welcome window at the first launch.
  void start();
  // Creates and starts the interceptor while switched on; stops and drops
  // it while switched off.
  void updateKeyInterceptor();
  void pollAccessibility();
  void recheckAccessibility();
  // Asks for the permission again and opens the system's page for it.
  void requestAccessibility();
  // The menu's on/off switch.
  void toggleActive();
  void rememberActivatedApp(const RunningApplication& application);
  // Brings this application to the front, ahead of the others.
  void activateApplication();
  // Selects `tab`, opens the settings window when a window can be opened,
  // and brings the application forward.
  void openSettings(SettingsTab tab);
  // Brings the notebook window forward (on a later turn).
  void openNotebook();
  void openWelcomeWindow();
  // Quitting: the key interceptor stops (Caps Lock is restored) and the
  // bridge's socket server stops and removes its socket file.
  void terminate();

  // ---- Feedback (app_state_feedback.cpp) ----
  // Caret's three marks around and after some work.
  void markWorkStart();
  void markWorkEnd();
  void markFailure();
  // Shows one message beside Caret when messages are on.
  void showFeedback(const CaretFeedback& feedback);

  // ---- Text and clipboard actions ----
  // The first enabled shortcut on the key; null when none (valid until the
  // list changes).
  const Shortcut* shortcutForKey(std::uint16_t keyCode) const;
  void secondaryClipboardCopy();
  void secondaryClipboardPaste();
  void insertCustomText(std::string_view text);
  // Rewrites the clipboard's Markdown for the target application and
  // pastes it; says so only when something was pasted.
  void pasteMarkdownAsRichText(std::string_view target);

  // ---- Shortcut list editing (app_state_shortcut_editing.cpp) ----
  void addShortcut(Shortcut shortcut);
  // Switching one on switches off every other shortcut on its key.
  void setShortcutEnabled(const Uuid& id, bool enabled);

  // ---- Actions later components build (each says it is not available) ----
  void openPicker(const Uuid& groupID);
  void toggleMenuPanel();
  void runAppleShortcut(std::string_view name, bool captureSelection);
  void saveSelectionToNotebook(bool highlighted);
  void saveSelectionWithComment();

 private:
  friend class AppStateKeyActions;

  void readSettings();
  // Read the stored lists; a list that does not decode is kept under its
  // backup key and the list stays as it was.
  void loadShortcuts();
  void loadPickerGroups();
  void migrateAndLoadShortcuts();
  void migrateAndLoadPickerGroups();
  void installWriteEffects();
  void installStoreSubscriptions();
  void installValueSubscriptions();
  void makeDictation();
  void refreshMeetings();
  void scheduleMeetingsRefresh();
  void scheduleDayChange();
  // The meeting notes already written, for the menu's marks.
  void refreshNotedMeetings();
  void startMCPServer();
  // Says that a later component of the program performs the action.
  static void reportNotAvailable(std::string_view action);

  // Runs `step` on the controller if it still exists.
  std::function<void()> weakly(std::function<void(AppState&)> step);

  Services services_;
  Published<CaretColour> caretColour_{CaretColour::iris, &willChange};
  Keystrokes keystrokes_;
  TerminalSchemeStore terminalSchemes_;
  std::unique_ptr<CaretFeedbackPanel> feedbackPanel_;
  std::optional<std::string> secondaryClipboard_;
  NotebookStore notebookStore_;
  MenuSectionStore menuSectionStore_;
  Calendar calendar_;
  CalendarMeetingStore calendarMeetings_;
  MeetingsSettings meetingsSettings_;
  MeetingsStore meetingsStore_;
  PromptsStore promptsStore_;
  MCPConnectionStore mcpConnections_;
  MCPActivityLog mcpActivity_;
  MCPRequestReceipts mcpReceipts_;
  std::unique_ptr<MCPSocketServer> mcpServer_;
  CaretStateModel caret_;
  // Made once every member exists (its actions hold the controller
  // weakly) and before the shortcuts load; gone before Caret.
  std::unique_ptr<DictationWiring> dictation_;
  std::unique_ptr<KeyInterceptor> keyInterceptor_;
  std::unique_ptr<FloatingPanelController> pickerPanelController_;
  std::unique_ptr<FloatingPanelController> commentPanelController_;
  WindowOpener* openWindowAction_ = nullptr;
  std::optional<RunningApplication> previousApp_;
  bool defaultsSaveFailureShown_ = false;
  bool notedMeetingsReported_ = false;

  // The pending meetings refresh of the settings debounce, and the next
  // day's refresh.
  WorkItem meetingsSettingsRefresh_;
  WorkItem dayChange_;
  // The last terminal mapping seen, so an equal one is dropped.
  std::optional<std::optional<TerminalSchemeMapping::Result>> lastMapping_;

  // Subscription tokens; dropping them cancels the subscriptions.
  std::vector<Subscription> storeSubscriptions_;
  std::vector<Subscription> caretSubscriptions_;
  Subscription appActivationObserver_;

  std::shared_ptr<AppStateKeyActions> keyActions_;
  // What deferred steps hold weakly; released first when the controller goes.
  Lifetime lifetime_;
};

}  // namespace wf
