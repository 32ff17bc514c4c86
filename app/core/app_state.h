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
//   app_state_apple_shortcuts.cpp    running and listing the user's automations
//   app_state_meeting_actions.cpp    meeting notes
//   app_state_choosers.cpp           prompt folders and colour schemes chosen in panels
//   app_state_bridge.cpp             the assistant bridge: its spaces and socket server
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
#include <expected>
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
#include "app/bridge/mcp_space_source.h"
#include "app/caret/app_appearance.h"
#include "app/caret/caret_colour.h"
#include "app/caret/caret_feedback.h"
#include "app/caret/caret_feedback_panel.h"
#include "app/caret/caret_state_model.h"
#include "app/caret/ghostty_config.h"
#include "app/caret/terminal_scheme_store.h"
#include "app/core/automations_folder.h"
#include "app/core/focus_handback.h"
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
#include "app/meetings/meeting_note_folder.h"
#include "app/meetings/meetings_settings.h"
#include "app/meetings/meetings_store.h"
#include "app/menu/menu_bar_panel.h"
#include "app/menu/menu_section_store.h"
#include "app/notebook/comment_popup.h"
#include "app/notebook/notebook_store.h"
#include "app/picker/floating_panel_controller.h"
#include "app/picker/picker_group.h"
#include "app/picker/picker_view.h"
#include "app/picker/prompt.h"
#include "app/picker/prompts_store.h"
#include "app/settings/settings_tab.h"
#include "platform/accessibility.h"
#include "platform/alerts.h"
#include "platform/application_activation.h"
#include "platform/audio_input.h"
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
#include "platform/file_chooser.h"
#include "platform/file_coordination.h"
#include "platform/key_synthesis.h"
#include "platform/login_items.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/process.h"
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
    // X11's primary selection, which a browser's address bar takes when a
    // save selects it to copy the page address; null where there is none.
    Pasteboard* primarySelection = nullptr;
    KeySynthesizer& keySynthesizer;
    EventTap& eventTap;
    Workspace& workspace;
    Accessibility& accessibility;
    ApplicationActivation& activation;
    // Makes Caps Lock the Vetch key while the interceptor runs.
    CapsLockRemap& capsLockRemap;
    // Starts the user's automations.
    ProcessRunner& processes;
    DirectoryWatcher& directoryWatcher;
    WidgetCenter& widgetCenter;
    CalendarStore& calendarStore;
    LoginItems& loginItems;
    // Modal alerts and the open and save panels of the settings window's
    // actions.
    Alerts& alerts;
    FileChooser& fileChooser;
    // Dictation's peers: the microphone, the model's download, the
    // recognizer process (QtAudioInput, CurlModelDownloader and
    // ChildProcessRecognizerLoader in the program).
    AudioInput& audioInput;
    ModelDownloader& modelDownloader;
    SpeechRecognizerLoader& recognizerLoader;
    // Whether this computer can dictate (isDictationSupported), asked once,
    // as the constructor makes dictation: the program's probe may still be
    // running until then. None: it cannot.
    std::function<bool()> dictationSupported = nullptr;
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
    // Make the picker and the comment popup for each showing; empty: the
    // plain objects, which draw nothing.
    PickerView::Factory makePicker;
    CommentPopup::Factory makeCommentPopup;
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
  // The picker and the comment popup shown last; kept until the next one
  // replaces it (null before the first).
  PickerView* picker() { return picker_.get(); }
  CommentPopup* commentPopup() { return commentPopup_.get(); }
  // Gives the focus back to the user's application before a paste or a
  // menu action.
  FocusHandback& focusHandback() { return focusHandback_; }
  Keystrokes& keystrokes() { return keystrokes_; }
  // The application active before this one (the target of menu actions).
  const std::optional<RunningApplication>& previousApp() const { return previousApp_; }
  // What the key interceptor holds: the controller's actions, gone with it.
  std::weak_ptr<VetchKeyActions> keyActions() const;

  // The window-opening action: none until the tray icon (or, without a
  // tray, the application's window router) is on screen.
  WindowOpener* openWindowAction() const { return openWindowAction_; }
  void setOpenWindowAction(WindowOpener* opener) { openWindowAction_ = opener; }

  // The menu window registers itself when first shown and unregisters
  // (null) as it goes; a double tap of the Vetch key shows and hides it.
  MenuBarPanel* menuBarPanel() const { return menuBarPanel_; }
  void setMenuBarPanel(MenuBarPanel* panel);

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
  // The settings file was damaged beyond reading (it was moved aside, and
  // the log names the copy) and the settings started from their defaults:
  // the user hears it once, on Caret.
  void settingsFileWasDamaged();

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
  // Why the keys cannot be read, in the user's words (an X11 session is
  // needed, say); empty when nothing more is known than the missing access.
  std::string accessibilityReason() const { return services_.accessibility.untrustedReason(); }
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

  // ---- Pickers, prompts and the menu panel (app_state_picker_actions.cpp) ----
  // Opens the group's picker; nothing for an unknown id.
  void openPicker(const Uuid& groupID);
  // A prompts group opens the prompt picker instead of its own rows.
  void showPicker(const PickerGroup& group);
  // A group picker's row: the panel goes, the user's application gets the
  // keyboard back, then the row's action runs there.
  void performPickerItem(const PickerItem& item);
  // Escape in either picker.
  void dismissPicker();
  // Copies the selection, rescans the prompt folders and shows their
  // prompts; without any, the settings window opens on its Prompts tab.
  void openPromptPicker();
  void showPromptPicker(const std::vector<Prompt>& prompts, const std::string& selection,
                        const std::string& clipboard);
  void promptPicked(const PickerItem& item, const std::string& selection, const std::string& clipboard);
  // A prompt chosen where no selection was copied yet (a group picker's or
  // the menu's row): copies it, then inserts the filled prompt.
  void insertPrompt(const std::string& body);
  // Types the body with its placeholders filled; an empty result is
  // reported as "Nothing to insert".
  void insertFilledPrompt(std::string_view body, std::string_view selection, std::string_view clipboard);
  // A double tap of the Vetch key shows or hides the menu window.
  void toggleMenuPanel();
  void removePanelDismissMonitor();
  // A menu row's action that must land in the user's application: the menu
  // hides, that application gets the keyboard back, then `action` runs.
  void runInPreviousApp(std::function<void()> action);
  void cancelPendingMenuAction();
  // Copies the selection without costing the user the clipboard
  // (SelectionCapture); the completion runs on a later turn.
  void captureSelectedText(std::function<void(std::string selection, std::string previousText)> completion);

  // ---- Automations (app_state_apple_shortcuts.cpp) ----
  // Between copying the selection and starting the automation.
  static constexpr double automationCaptureDelay = 0.1;
  // Runs the user's automation `name` (AutomationsFolder), after copying
  // the selection for it when asked; the copy stays on the clipboard.
  void runAppleShortcut(std::string_view name, bool captureSelection);
  // Lists the automations into availableAppleShortcuts.
  void refreshAppleShortcuts();
  const AutomationsFolder& automations() const { return automations_; }
  // Where this user's folders are (the automations folder's texts name it
  // below the home folder).
  const Paths& paths() const { return services_.paths; }

  // ---- Meeting notes (app_state_meeting_actions.cpp) ----
  // A note just written opens this much later.
  static constexpr double newMeetingNoteOpenDelay = 0.5;
  // Finds which meetings already have a note (for the menu's marks).
  void refreshNotedMeetings();
  // The menu's meeting row: copies the note for Notion, or finds or writes
  // it in the notes folder and opens it.
  void openMeetingNote(std::string_view key);
  void chooseMeetingNotesFolder();

  // ---- Folder and colour-scheme choosers (app_state_choosers.cpp) ----
  void addPromptsFolders();
  void reselectPromptsFolder(const Uuid& folderID);
  void createStarterPromptsFolder();
  void chooseTerminalSchemeFile();
  // Also for a file dropped on the settings window; false when the file is
  // not a scheme we can read (the alert follows on a later turn).
  bool importTerminalScheme(const std::string& path);

  // ---- Saving to the notebook (app_state_notebook_actions.cpp) ----
  // The waits after Command-C: plain save, plain save in a browser, save
  // with comment; in a browser the address bar's Command-L, its copy and
  // the Escape that leaves it.
  static constexpr double saveCopyWait = 0.15;
  static constexpr double browserSaveCopyWait = 0.25;
  static constexpr double commentCopyWait = 0.25;
  static constexpr double addressBarFocusWait = 0.3;
  static constexpr double addressCopyWait = 0.25;
  static constexpr double addressBarEscapeWait = 0.1;
  void saveSelectionToNotebook(bool highlighted);
  void saveSelectionWithComment();

  // ---- The assistant bridge's reads and writes (app_state_bridge.cpp) ----
  // Called on the main thread by the bridge's callbacks; the bridge reads
  // notes through its own index of the store.
  // Every entry of every day, day by day, each day in stored order.
  std::vector<NotebookEntry> allNotebookEntries() const;
  // Whether an entry is listed under this virtual file name.
  bool notebookContainsFile(std::string_view name) const;
  // Appends the entry unless its file name is taken (false); a failed save
  // is an error and keeps nothing.
  MCPSourceResult<bool> appendNotebookEntryIfNew(const NotebookEntry& entry);
  // The prompt folders that can be reached, in the user's order; fresh
  // bookmark data is stored.
  std::vector<std::string> resolvePromptFolders();
  // The meetings fetched again for now.
  MeetingList refreshedMeetings();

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
  void startMCPServer();

  // Pickers: what the next panel gives the keyboard back to.
  void rememberPanelReturnTarget();
  // Orders the menu window out (when one is registered) and drops its
  // outside-click watch.
  void hideMenuBarPanel();
  // Gives the keyboard back to the application that was in front before
  // the last panel, then runs `step` (if the controller still exists).
  void returnFocusThen(std::function<void(AppState&)> step);

  // Saving to the notebook.
  struct SaveCapture;
  void startSaveCapture(bool withComment, bool highlighted);
  void readCapturedSelection(std::shared_ptr<SaveCapture> capture);
  void readPageAddress(std::shared_ptr<SaveCapture> capture);
  void finishSaveCapture(std::shared_ptr<SaveCapture> capture);
  void storeCapturedSelection(const SaveCapture& capture);
  void showCommentPopup(const SaveCapture& captureValue);
  void commentPopupSaved(bool open, const std::shared_ptr<SaveCapture>& capture);
  void commentPopupSaveFailed(const NotebookStore::SaveError& error, const std::shared_ptr<SaveCapture>& capture);
  void commentPopupCancelled(const std::shared_ptr<SaveCapture>& capture, bool returnFocus);
  void reportNothingSelected();
  void reportNotebookSaveFailed(const NotebookStore::SaveError& error);

  // Meeting notes.
  void meetingNoteWritten(std::expected<MeetingNoteFolder::Outcome, MeetingNoteError> result,
                          const std::string& folder);
  void openMeetingNoteFile(const MeetingNoteFolder::Outcome& outcome);
  void copyMeetingNoteForNotion(const Meeting& meeting, const std::string& noteText);
  // Activates the application, then shows the alert.
  void showAlert(std::string_view message, std::string_view informativeText);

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
  PickerView::Factory makePicker_;
  CommentPopup::Factory makeCommentPopup_;
  std::unique_ptr<PickerView> picker_;
  std::unique_ptr<CommentPopup> commentPopup_;
  FocusHandback focusHandback_;
  MenuBarPanel* menuBarPanel_ = nullptr;
  // The menu window's outside-click watch while it is shown by a double tap.
  std::optional<Subscription> panelDismissMonitor_;
  // The application in front when the last panel was shown.
  std::optional<RunningApplication> panelReturnTarget_;
  // A capture of ours is running: a held, repeating key starts no second.
  bool promptCaptureRunning_ = false;
  bool saveCaptureRunning_ = false;
  // The save whose comment popup is open.
  std::shared_ptr<SaveCapture> openCommentCapture_;
  AutomationsFolder automations_;
  WindowOpener* openWindowAction_ = nullptr;
  std::optional<RunningApplication> previousApp_;
  bool defaultsSaveFailureShown_ = false;
  bool damagedSettingsShown_ = false;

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
