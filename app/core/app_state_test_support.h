#pragma once
// An AppState over fakes of every seam, for tests: a temporary home (so the
// notebook and the token folder stay inside it), in-memory defaults, the
// virtual scheduler as main queue and clock, a recorder for the feedback
// bubble, fake hosts for the pickers and the comment popup, and dictation
// over a silent microphone, a downloader and a recognizer loader the test
// drives. Arrange the defaults and the fakes first, then build().
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_state.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/fake_recognizer_loader.h"
#include "app/menu/fake_menu_bar_panel.h"
#include "app/picker/fake_floating_panel_controller.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_alerts.h"
#include "platform/fake/fake_application_activation.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/fake_calendar_store.h"
#include "platform/fake/fake_caps_lock_remap.h"
#include "platform/fake/fake_directory_watcher.h"
#include "platform/fake/fake_event_tap.h"
#include "platform/fake/fake_file_chooser.h"
#include "platform/fake/fake_key_synthesizer.h"
#include "platform/fake/fake_login_items.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_widget_center.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/fake/wav_file_audio_input.h"
#include "platform/workspace.h"
#include "tests/support/temp_dir.h"

namespace wf::test {

// The application the user works in, and this one, as the workspace lists
// them.
inline const RunningApplication editor{501, "Editor", "org.example.editor"};
inline const RunningApplication ourselves{4242, "Wrenfold", "com.wrenfold.app"};

// The bubble's messages, as shown.
class RecordingFeedbackPanel final : public CaretFeedbackPanel {
 public:
  struct Shown {
    std::string face;
    std::string text;
    Theme theme;
    std::optional<ColourScheme> scheme;
  };
  void show(const std::string& face, const std::string& text, const Theme& theme,
            std::optional<ColourScheme> scheme) override {
    shown.push_back({face, text, theme, scheme});
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (const auto& s : shown) result.push_back(s.text);
    return result;
  }
  std::vector<Shown> shown;
};

// The windows asked for, by identifier.
class RecordingOpener final : public WindowOpener {
 public:
  void openWindow(std::string_view identifier) override { opened.emplace_back(identifier); }
  void prepareWindow(std::string_view identifier) override { prepared.emplace_back(identifier); }
  std::vector<std::string> opened;
  std::vector<std::string> prepared;
};

// A Tuesday, 2025-06-10 09:00 UTC.
inline constexpr Date harnessStart = Date::fromUnix(1749546000);

struct AppStateHarness {
  TempDir home;
  Paths paths = Paths::fromEnvironment([this](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path();
    return std::nullopt;
  });
  InMemoryUserDefaults defaults;
  InMemoryUserDefaults sharedDefaults;
  bool sharedDefaultsAvailable = true;
  ManualScheduler scheduler{harnessStart};
  FakeBackgroundQueues queues;
  FakePasteboard pasteboard;
  FakePasteboard primarySelection;
  FakeKeySynthesizer keys;
  FakeEventTap eventTap;
  FakeWorkspace workspace;
  FakeAccessibility accessibility{true};
  FakeApplicationActivation activation;
  FakeCapsLockRemap capsLockRemap;
  FakeDirectoryWatcher directoryWatcher;
  FakeWidgetCenter widgets;
  FakeCalendarStore calendar;
  FakeLoginItems loginItems;
  WavFileAudioInput microphone{WavFile{16000, 1, std::vector<float>(1600, 0.0f)}};
  FakeModelDownloader modelDownloader;
  FakeRecognizerLoader recognizerLoader;
  bool dictationSupported = false;
  int microphoneDeniedAlerts = 0;
  FakeAlerts alerts;
  FakeFileChooser fileChooser;
  FakeMenuBarPanel menuBarPanel;
  FakeProcessRunner processes;
  // Replaces the fake process runner (a real one, to run real children).
  ProcessRunner* processRunner = nullptr;
  pid_t processIdentifier = 4242;

  RecordingFeedbackPanel* feedback = nullptr;
  FakeFloatingPanelController* pickerPanel = nullptr;
  FakeFloatingPanelController* commentPanel = nullptr;
  // Makes the pickers in place of the plain stand-in (the Qt window, for a
  // test that draws them); empty: the stand-in.
  PickerView::Factory makePicker;
  // Every picker and comment popup made, in order (owned by the state).
  std::vector<PickerView*> pickers;
  std::vector<CommentPopup*> commentPopups;
  std::unique_ptr<AppState> state;

  AppState& build() {
    // Reads that wait for another application hold the main thread.
    pasteboard.waitOn(scheduler);
    primarySelection.waitOn(scheduler);
    auto panel = std::make_unique<RecordingFeedbackPanel>();
    feedback = panel.get();
    AppState::Components components;
    components.feedbackPanel = std::move(panel);
    auto pickerHost = std::make_unique<FakeFloatingPanelController>(scheduler);
    pickerPanel = pickerHost.get();
    components.pickerPanelController = std::move(pickerHost);
    auto commentHost = std::make_unique<FakeFloatingPanelController>(scheduler);
    commentPanel = commentHost.get();
    components.commentPanelController = std::move(commentHost);
    components.makePicker = [this](PickerView::Options options) {
      auto made = makePicker ? makePicker(std::move(options)) : std::make_unique<PickerView>(std::move(options));
      pickers.push_back(made.get());
      return made;
    };
    components.makeCommentPopup = [this](CommentPopup::Options options) {
      auto made = std::make_unique<CommentPopup>(std::move(options));
      commentPopups.push_back(made.get());
      return made;
    };
    state = std::make_unique<AppState>(
        AppState::Services{
            .paths = paths,
            .defaults = defaults,
            .sharedDefaults = sharedDefaultsAvailable ? &sharedDefaults : nullptr,
            .mainQueue = scheduler,
            .clock = scheduler,
            .queues = queues,
            .pasteboard = pasteboard,
            .primarySelection = &primarySelection,
            .keySynthesizer = keys,
            .eventTap = eventTap,
            .workspace = workspace,
            .accessibility = accessibility,
            .activation = activation,
            .capsLockRemap = capsLockRemap,
            .processes = processRunner ? *processRunner : static_cast<ProcessRunner&>(processes),
            .directoryWatcher = directoryWatcher,
            .widgetCenter = widgets,
            .calendarStore = calendar,
            .loginItems = loginItems,
            .alerts = alerts,
            .fileChooser = fileChooser,
            .audioInput = microphone,
            .modelDownloader = modelDownloader,
            .recognizerLoader = recognizerLoader,
            .dictationSupported = [this] { return dictationSupported; },
            .showMicrophoneDenied = [this] { ++microphoneDeniedAlerts; },
            .ghostty = [this] { return GhosttyConfig::fromEnvironment(home.path(), {}); },
            .timeZone = TimeZone::utc(),
            .locale = Locale("en_US_POSIX"),
            .processIdentifier = processIdentifier,
        },
        std::move(components));
    return *state;
  }
};

}  // namespace wf::test
