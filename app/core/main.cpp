// The composition root of wrenfold: it decides whether this process is the
// one instance, builds the Linux backend of every seam (in one place each,
// so replacing a backend is a one-line change), the user defaults, AppState
// and the Qt side around it, and runs the Qt loop.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QRect>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "app/caret/ui/caret_feedback_bubble.h"
#include "app/core/app_state.h"
#include "app/core/app_window.h"
#include "app/core/launch_request.h"
#include "app/core/launch_request_listener.h"
#include "app/core/single_instance.h"
#include "app/core/store_settings_import.h"
#include "app/core/temporary_file_sweep.h"
#include "app/core/termination_signals.h"
#include "app/core/ui/application_shell.h"
#include "app/core/url_scheme_handler.h"
#include "app/dictation/child_process_recognizer.h"
#include "app/dictation/deferred_model_downloader.h"
#include "app/dictation/dictation_support.h"
#include "app/dictation/model_download_module.h"
#include "app/dictation/ui/microphone_denied_alert.h"
#include "app/menu/ui/app_state_menu_actions.h"
#include "app/menu/ui/menu_window.h"
#include "app/menu/update_status.h"
#include "app/notebook/ui/comment_popup_window.h"
#include "app/notebook/ui/notebook_window.h"
#include "app/picker/ui/picker_window.h"
#include "app/picker/ui/qt_floating_panel_controller.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/ui/connections_tab.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/welcome_view.h"
#include "platform/base/diagnostics.h"
#include "platform/base/free_memory.h"
#include "platform/base/file_path.h"
#include "platform/base/paths.h"
#include "platform/base/plugin_module.h"
#include "platform/base/program_path.h"
#include "platform/deferred_audio_input.h"
#include "platform/deferred_calendar_store.h"
#include "platform/linux/autostart_login_items.h"
#include "platform/linux/calendar_module.h"
#include "platform/linux/inotify_directory_watcher.h"
#include "platform/linux/linux_accessibility.h"
#include "platform/linux/microphone_module.h"
#include "platform/linux/null_event_tap.h"
#include "platform/linux/null_key_synthesizer.h"
#include "platform/linux/null_widget_center.h"
#include "platform/linux/qt_alerts.h"
#include "platform/linux/qt_application_activation.h"
#include "platform/linux/qt_file_chooser.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/linux/qt_pasteboard.h"
#include "platform/linux/qt_workspace.h"
#include "platform/linux/unavailable_caps_lock_remap.h"
#include "platform/linux/x11_desktop.h"
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/posix_process_runner.h"
#include "platform/posix/system_clock.h"
#include "platform/posix/thread_queues.h"

namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Without a display the application still runs (the assistant bridge and
// the relay need no window), drawn by Qt's offscreen platform.
void useOffscreenPlatformWithoutDisplay() {
  if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::fputs("wrenfold: no display found; running on Qt's offscreen platform, without visible windows or tray icon\n",
             stderr);
}

// The desktop without an X11 display (a Wayland session without XWayland,
// Qt's offscreen platform): the clipboard and the workspace through Qt
// alone, and no keyboard, so the Vetch key stays off.
struct DesktopWithoutX11 {
  explicit DesktopWithoutX11(std::string reason) : accessibility(eventTap, std::move(reason)) {}

  wf::QtPasteboard pasteboard;
  wf::NullEventTap eventTap;
  wf::NullKeySynthesizer keySynthesizer;
  wf::QtWorkspace workspace;
  wf::LinuxAccessibility accessibility;
  wf::UnavailableCapsLockRemap capsLockRemap;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace wf;

  const LaunchRequest ownRequest = LaunchRequest::fromArguments(argc, argv);
  const Paths paths = Paths::fromProcessEnvironment();

  // One instance per user, decided before any state exists: a later launch
  // hands its request to the running instance and ends.
  auto instanceFolder = SingleInstance::folder(paths);
  if (!instanceFolder) {
    std::fprintf(stderr, "wrenfold: no private folder for the instance lock: %s\n",
                 instanceFolder.error().description().c_str());
    return 1;
  }
  auto claimed = SingleInstance::claim(*instanceFolder, ownRequest, {});
  if (!claimed) {
    std::fprintf(stderr, "wrenfold: %s\n", claimed.error().description().c_str());
    return 1;
  }
  if (!*claimed) return 0;
  InstanceLock instanceLock = std::move(**claimed);
  // Only now is nobody else saving into our folders.
  TemporaryFileSweep::run(paths);
  // From here on SIGINT and SIGTERM quit through the ordinary termination,
  // also when they arrive while the application is still starting.
  TerminationSignals terminationSignals;

  // Whether this computer can dictate is asked of the recognizer itself, a
  // process that maps the speech runtime (tens of milliseconds): on a thread
  // of its own while the rest starts, read when AppState makes dictation.
  const std::string recognizerProgram = recognizerProgramBesideExecutable();
  std::shared_future<bool> dictationProbe = std::async(std::launch::async, [recognizerProgram] {
    PosixProcessRunner probeRunner;
    return isDictationSupported(probeRunner, recognizerProgram);
  });

  useOffscreenPlatformWithoutDisplay();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Wrenfold"));
  QApplication::setDesktopFileName(QStringLiteral("wrenfold"));
  QApplication::setQuitOnLastWindowClosed(false);

  SystemClock clock;
  QtMainQueue mainQueue(clock);

  // Listening before the state is built, so a launch meanwhile waits for
  // its answer instead of finding nobody.
  LaunchRequestListener launchRequests(SingleInstance::socketFile(*instanceFolder), mainQueue);
  if (auto listening = launchRequests.start(); !listening)
    logLine("Later launches cannot reach this instance: " + listening.error().description());

  // There is no software updater here (distribution packages update the
  // program), so the status never reports an update.
  UpdateStatus updateStatus;

  // A settings save that keeps failing reaches the user through Caret.
  AppState* running = nullptr;
  auto saveFailed = [&mainQueue, &running] {
    mainQueue.async([&running] {
      if (running) running->defaultsSaveFailed();
    });
  };
  PlistUserDefaults::Options defaultsOptions;
  defaultsOptions.didFailToWrite = saveFailed;
  PlistUserDefaults defaults(paths.standardDefaultsFile(), defaultsOptions);
  PlistUserDefaults sharedDefaults(paths.suiteDefaultsFile(), defaultsOptions);

  StoreSettingsImport::importStoreSettingsIfNeeded(defaults, StoreSettingsImport::storeEditionPreferencesPath(paths));

  // The backend of each seam. The keyboard, keystrokes, clipboard, frontmost
  // window, Accessibility and Caps Lock come from the X11 desktop, over one
  // connection; the saved Caps Lock key lives in the runtime folder, where
  // a crashed instance's is found at the next start.
  auto x11Desktop = std::make_unique<X11Desktop>(X11Desktop::Services{
      .clock = clock,
      .mainQueue = mainQueue,
      .keymapFolder = XkbCapsLockRemap::folderFromEnvironment(joinPath(paths.configHome(), "wrenfold")),
  });
  std::unique_ptr<DesktopWithoutX11> withoutX11;
  if (!x11Desktop->connection()) {
    const std::string reason = x11Desktop->accessibility().untrustedReason();
    logLine(reason + "; Caps Lock is left as it is");
    x11Desktop.reset();
    withoutX11 = std::make_unique<DesktopWithoutX11>(reason);
  }
  Pasteboard& pasteboard = x11Desktop ? x11Desktop->pasteboard() : withoutX11->pasteboard;
  Pasteboard* primarySelection = x11Desktop ? &x11Desktop->primarySelection() : nullptr;
  EventTap& eventTap = x11Desktop ? x11Desktop->eventTap() : withoutX11->eventTap;
  KeySynthesizer& keySynthesizer = x11Desktop ? x11Desktop->keySynthesizer() : withoutX11->keySynthesizer;
  Workspace& workspace = x11Desktop ? x11Desktop->workspace() : withoutX11->workspace;
  Accessibility& accessibility = x11Desktop ? x11Desktop->accessibility() : withoutX11->accessibility;
  CapsLockRemap& capsLockRemap = x11Desktop ? x11Desktop->capsLockRemap() : withoutX11->capsLockRemap;
  ThreadQueues queues;
  QtApplicationActivation activation;
  PosixProcessRunner processes;
  InotifyDirectoryWatcher directoryWatcher(mainQueue);
  NullWidgetCenter widgetCenter;
  // The desktop's calendars answer through GLib's main context, which Qt's
  // event loop dispatches on this thread; made after the main queue and
  // gone before it. AppState refreshes the meetings on its change notices.
  // Their libraries are a module beside the program, loaded on a pool
  // thread once the loop runs and then made into the store: the tray does
  // not wait for them.
  const std::string calendarModule = programBesideRunningProgram(CalendarModule::fileName);
  DeferredCalendarStore calendarStore(
      mainQueue, queues,
      // Mapping the module's libraries, off the main thread; what fails here
      // fails again, and is reported, as the store is made.
      [calendarModule] { (void)loadPluginEntry(calendarModule, CalendarModule::entryName); },
      [&mainQueue, calendarModule] {
        return makeFromPlugin<decltype(wrenfoldMakeCalendarStore)>(calendarModule, CalendarModule::entryName,
                                                                   mainQueue);
      });
  AutostartLoginItems loginItems(paths.configHome() + "/autostart", runningProgramPath().value_or("wrenfold"));
  QtAlerts alerts;
  QtFileChooser fileChooser;

  // The tray icon's place on screen, once the shell shows it; some trays
  // report none.
  ApplicationShell* shellShown = nullptr;
  auto trayGeometry = [&shellShown]() -> std::optional<QRect> {
    if (!shellShown) return std::nullopt;
    const QRect geometry = shellShown->trayIcon().icon().geometry();
    if (geometry.isEmpty()) return std::nullopt;
    return geometry;
  };
  AppState::Components components;
  components.feedbackPanel = std::make_unique<CaretFeedbackBubble>(
      CaretFeedbackBubble::Services{.mainQueue = mainQueue, .workspace = workspace, .trayGeometry = trayGeometry});

  // Dictation: the microphone, the model's download and the recognizer
  // process beside this program. The microphone and the download are
  // modules beside the program too, loaded when first used. AppState (and
  // the dictation it holds) goes before all of them.
  DeferredAudioInput audioInput([] {
    return makeFromPlugin<decltype(wrenfoldMakeAudioInput)>(programBesideRunningProgram(MicrophoneModule::fileName),
                                                            MicrophoneModule::entryName);
  });
  DeferredModelDownloader modelDownloader([&clock] {
    return makeFromPlugin<decltype(wrenfoldMakeModelDownloader)>(
        programBesideRunningProgram(ModelDownloadModule::fileName), ModelDownloadModule::entryName, clock);
  });
  ChildProcessRecognizerLoader recognizerLoader(recognizerProgram);

  // The keyboard popups: their hosts near the pointer, and the picker and
  // the comment popup made anew for each showing.
  components.pickerPanelController =
      std::make_unique<QtFloatingPanelController>(QtFloatingPanelController::Services{.mainQueue = mainQueue});
  components.commentPanelController =
      std::make_unique<QtFloatingPanelController>(QtFloatingPanelController::Services{.mainQueue = mainQueue});
  components.makePicker = [](PickerView::Options options) -> std::unique_ptr<PickerView> {
    return std::make_unique<PickerWindow>(std::move(options));
  };
  components.makeCommentPopup = [](CommentPopup::Options options) -> std::unique_ptr<CommentPopup> {
    return std::make_unique<CommentPopupWindow>(std::move(options));
  };

  AppState state({
      .paths = paths,
      .defaults = defaults,
      .sharedDefaults = &sharedDefaults,
      .mainQueue = mainQueue,
      .clock = clock,
      .queues = queues,
      .pasteboard = pasteboard,
      .primarySelection = primarySelection,
      .keySynthesizer = keySynthesizer,
      .eventTap = eventTap,
      .workspace = workspace,
      .accessibility = accessibility,
      .activation = activation,
      .capsLockRemap = capsLockRemap,
      .processes = processes,
      .directoryWatcher = directoryWatcher,
      .widgetCenter = widgetCenter,
      .calendarStore = calendarStore,
      .loginItems = loginItems,
      .alerts = alerts,
      .fileChooser = fileChooser,
      .audioInput = audioInput,
      .modelDownloader = modelDownloader,
      .recognizerLoader = recognizerLoader,
      .dictationSupported = [dictationProbe] { return dictationProbe.get(); },
      .showMicrophoneDenied =
          [] {
            runMicrophoneDeniedAlert(*makeMicrophoneDeniedAlert(), [] {
              if (!openSoundSettings()) logLine("No sound settings program could be started");
            });
          },
  }, std::move(components));
  running = &state;
  // Kept for the process: menu actions may run after the menu has closed.
  AppStateMenuActions menuActions(state, pasteboard, workspace);

  URLSchemeHandler urlHandler(state, mainQueue);
  ApplicationShell shell({
      .state = state,
      .urlHandler = urlHandler,
      .activation = activation,
      .launchRequests = launchRequests,
      .terminationSignals = terminationSignals,
  });
  shellShown = &shell;
  shell.router().registerWindow(std::string(AppWindow::menu), [&] {
    return new MenuWindow({.view = {.state = state,
                                    .actions = menuActions,
                                    .updateStatus = updateStatus,
                                    .updater = nullptr,
                                    .mainQueue = mainQueue,
                                    .clock = clock,
                                    .availableHeight = nullptr,
                                    // exit(): the menu window, open here, only hides when asked to close.
                                    .quit = [] { QCoreApplication::exit(0); }},
                           .trayGeometry = trayGeometry});
  });
  shell.router().registerWindow(std::string(AppWindow::notebook), [&] {
    return new NotebookWindow({
        .store = state.notebookStore(),
        .pasteboard = pasteboard,
        .workspace = workspace,
        .mainQueue = mainQueue,
        .background = queues,
        .clock = clock,
        .theme = [&state] { return Theme{state.caretColours()}; },
    });
  });
  // The settings window over its sections, and the welcome window, opened
  // by identifier through the router. The relay sits beside this program
  // (both are built and installed into one folder); the set-up texts start
  // it with a connection's token file.
  SettingsRoot settingsRoot({.state = state,
                             .workspace = workspace,
                             .alerts = alerts,
                             .pasteboard = pasteboard,
                             .clock = clock,
                             .mainQueue = mainQueue,
                             .addresses = MakerAddresses::read(defaults),
                             .relayPath = &ConnectionsTab::relayPathBesideProgram,
                             .timeZone = TimeZone::current(),
                             .mayFollowTerminal = GhosttyConfig::isOutsideSandbox()});
  shell.router().registerWindow(std::string(AppWindow::settings), [&] { return settingsRoot.makeWindow(); });
  shell.router().registerWindow(std::string(AppWindow::welcome), [&] {
    return new WelcomeView({.theme = Theme{state.caretColours()},
                            .dateFormat = *state.dateFormat,
                            .isTrusted = [&accessibility] { return accessibility.isProcessTrusted(); },
                            .openAccessibilitySettings =
                                [&workspace] { workspace.openURL(Keystrokes::accessibilitySettingsAddress); },
                            .keysAvailable = eventTap.canInterceptKeys(),
                            .mainQueue = mainQueue,
                            .clock = clock});
  });
  shell.show(ownRequest);
  state.start();
  if (defaults.damagedFileFound()) state.settingsFileWasDamaged();
  // Reading and decoding the stores at start leave freed memory behind
  // that the allocator would keep for the life of the process: it is handed
  // back once the loop runs, after the work queued for its first turn.
  mainQueue.async([] { returnFreeMemoryToSystem(); });

  const int status = QApplication::exec();

  // AppState::terminate ran as the application was about to quit.
  launchRequests.stop();
  running = nullptr;
  // A write that fails has said why in the log; at exit nothing is left to
  // try again.
  (void)defaults.flush();
  (void)sharedDefaults.flush();
  return status;
}
