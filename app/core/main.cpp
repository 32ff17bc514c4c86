// The composition root of wrenfold: it decides whether this process is the
// one instance, builds the Linux backend of every seam (in one place each,
// so replacing a backend is a one-line change), the user defaults, AppState
// and the Qt side around it, and runs the Qt loop.
#include <unistd.h>

#include <QApplication>
#include <QRect>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/caret/ui/caret_feedback_bubble.h"
#include "app/core/app_state.h"
#include "app/core/launch_request.h"
#include "app/core/launch_request_listener.h"
#include "app/core/single_instance.h"
#include "app/core/store_settings_import.h"
#include "app/core/termination_signals.h"
#include "app/core/ui/application_shell.h"
#include "app/core/url_scheme_handler.h"
#include "app/menu/ui/app_state_menu_actions.h"
#include "app/menu/ui/menu_window.h"
#include "app/menu/update_status.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/ui/settings_root.h"
#include "app/settings/ui/welcome_view.h"
#include "platform/base/diagnostics.h"
#include "platform/base/plist_user_defaults.h"
#include "platform/base/posix_process_runner.h"
#include "platform/base/system_clock.h"
#include "platform/base/thread_queues.h"
#include "platform/linux/autostart_login_items.h"
#include "platform/linux/inotify_directory_watcher.h"
#include "platform/linux/linux_accessibility.h"
#include "platform/linux/null_calendar_store.h"
#include "platform/linux/null_event_tap.h"
#include "platform/linux/null_key_synthesizer.h"
#include "platform/linux/null_widget_center.h"
#include "platform/linux/qt_alerts.h"
#include "platform/linux/qt_application_activation.h"
#include "platform/linux/qt_file_chooser.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/linux/qt_pasteboard.h"
#include "platform/linux/qt_workspace.h"
#include "platform/paths.h"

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

// The running program, for the login item to start.
std::string executablePath() {
  char buffer[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return "wrenfold";
  return std::string(buffer, static_cast<std::size_t>(length));
}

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
    std::fprintf(stderr, "wrenfold: another instance holds the lock but does not answer: %s\n",
                 claimed.error().description().c_str());
    return 1;
  }
  if (!*claimed) return 0;
  InstanceLock instanceLock = std::move(**claimed);
  // From here on SIGINT and SIGTERM quit through the ordinary termination,
  // also when they arrive while the application is still starting.
  TerminationSignals terminationSignals;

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

  // The backend of each seam.
  ThreadQueues queues;
  QtPasteboard pasteboard;
  NullEventTap eventTap;
  NullKeySynthesizer keySynthesizer;
  QtWorkspace workspace;
  LinuxAccessibility accessibility(eventTap);
  QtApplicationActivation activation;
  PosixProcessRunner processes;
  InotifyDirectoryWatcher directoryWatcher(mainQueue);
  NullWidgetCenter widgetCenter;
  NullCalendarStore calendarStore;
  AutostartLoginItems loginItems(paths.configHome() + "/autostart", executablePath());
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

  AppState state({
      .paths = paths,
      .defaults = defaults,
      .sharedDefaults = &sharedDefaults,
      .mainQueue = mainQueue,
      .clock = clock,
      .queues = queues,
      .pasteboard = pasteboard,
      .keySynthesizer = keySynthesizer,
      .eventTap = eventTap,
      .workspace = workspace,
      .accessibility = accessibility,
      .activation = activation,
      .processes = processes,
      .directoryWatcher = directoryWatcher,
      .widgetCenter = widgetCenter,
      .calendarStore = calendarStore,
      .loginItems = loginItems,
      .alerts = alerts,
      .fileChooser = fileChooser,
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
  shell.router().registerWindow("menu", [&] {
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
  // The settings window over its registered sections, and the welcome
  // window, opened by identifier through the router.
  SettingsRoot settingsRoot({.state = state,
                             .workspace = workspace,
                             .clock = clock,
                             .addresses = MakerAddresses::read(defaults),
                             .modelCredits = {},
                             .timeZone = TimeZone::current(),
                             .mayFollowTerminal = GhosttyConfig::isOutsideSandbox()});
  shell.router().registerWindow("settings", [&] { return settingsRoot.makeWindow(); });
  shell.router().registerWindow("welcome", [&] {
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

  const int status = QApplication::exec();

  // AppState::terminate ran as the application was about to quit.
  launchRequests.stop();
  running = nullptr;
  defaults.flush();
  sharedDefaults.flush();
  return status;
}
