#include "app/core/app_state.h"

#include <utility>

#include "app/core/app_state_key_actions.h"
#include "app/core/null_caret_feedback_panel.h"
#include "app/core/null_floating_panel_controller.h"
#include "platform/base/diagnostics.h"

namespace wf {

namespace {

template <class T, class Null>
std::unique_ptr<T> orNull(std::unique_ptr<T> given) {
  if (given) return given;
  return std::make_unique<Null>();
}

}  // namespace

AppState::AppState(Services services, Components components)
    : services_(std::move(services)),
      keystrokes_({.keys = services_.keySynthesizer,
                   .pasteboard = services_.pasteboard,
                   .mainQueue = services_.mainQueue,
                   .workspace = services_.workspace}),
      terminalSchemes_({.defaults = services_.defaults,
                        .ghostty = services_.ghostty,
                        .directoryWatcher = services_.directoryWatcher,
                        .mainQueue = services_.mainQueue}),
      feedbackPanel_(orNull<CaretFeedbackPanel, NullCaretFeedbackPanel>(std::move(components.feedbackPanel))),
      notebookStore_({.defaults = services_.defaults,
                      .widgetCenter = services_.widgetCenter,
                      .clock = services_.clock,
                      .paths = services_.paths,
                      .timeZone = services_.timeZone,
                      .displayLocale = services_.locale,
                      .background = &services_.queues}),
      menuSectionStore_({.defaults = services_.defaults, .clock = services_.clock, .mainQueue = services_.mainQueue}),
      calendar_(Calendar::forLocale(services_.locale, services_.timeZone)),
      calendarMeetings_({.store = services_.calendarStore, .mainQueue = services_.mainQueue}),
      meetingsSettings_(services_.defaults),
      meetingsStore_({.eventStore = calendarMeetings_,
                      .settings = meetingsSettings_,
                      .calendar = calendar_,
                      .clock = services_.clock}),
      promptsStore_({.defaults = services_.defaults,
                     .mainQueue = services_.mainQueue,
                     .queues = services_.queues,
                     .coordination = services_.coordination,
                     .sortLocale = services_.locale}),
      mcpConnections_(MCPConnectionStore::defaultTokensDirectory(services_.paths),
                      {.defaults = services_.defaults, .mainQueue = services_.mainQueue}),
      mcpActivity_({.defaults = services_.defaults, .mainQueue = services_.mainQueue}),
      mcpReceipts_(services_.defaults),
      caret_({.mainQueue = services_.mainQueue, .clock = services_.clock, .workspace = services_.workspace}),
      pickerPanelController_(orNull<FloatingPanelController, NullFloatingPanelController>(
          std::move(components.pickerPanelController))),
      commentPanelController_(orNull<FloatingPanelController, NullFloatingPanelController>(
          std::move(components.commentPanelController))),
      makePicker_(components.makePicker
                      ? std::move(components.makePicker)
                      : [](PickerView::Options options) { return std::make_unique<PickerView>(std::move(options)); }),
      makeCommentPopup_(components.makeCommentPopup ? std::move(components.makeCommentPopup)
                                                    : [](CommentPopup::Options options) {
                                                        return std::make_unique<CommentPopup>(std::move(options));
                                                      }),
      focusHandback_({.workspace = services_.workspace, .mainQueue = services_.mainQueue}),
      automations_(AutomationsFolder::defaultPath(services_.paths)) {
  installWriteEffects();
  readSettings();
  makeDictation();
  migrateAndLoadShortcuts();
  migrateAndLoadPickerGroups();
  installStoreSubscriptions();
  refreshMeetings();
  publishCaretColourToWidget();
  installValueSubscriptions();

  if (auto front = services_.workspace.frontmostApplication();
      front && front->processIdentifier != services_.processIdentifier)
    previousApp_ = std::move(front);
  appActivationObserver_ = services_.workspace.onDidActivateApplication(
      [this](const RunningApplication& application) { rememberActivatedApp(application); });

  keyActions_ = std::make_shared<AppStateKeyActions>(*this);
}

AppState::~AppState() {
  // The popups go before their hosts: nothing may stay on screen.
  pickerPanelController_->dismiss();
  commentPanelController_->dismiss();
  // Steps still queued find the controller gone.
  lifetime_.end();
  keyActions_.reset();
  meetingsSettingsRefresh_.cancel();
  dayChange_.cancel();
}

std::function<void()> AppState::weakly(std::function<void(AppState&)> step) {
  return lifetime_.guard([this, step = std::move(step)] { step(*this); });
}

std::weak_ptr<VetchKeyActions> AppState::keyActions() const { return keyActions_; }

// The model store and the microphone now; the controller on its first use.
// A failed model is reported by the wiring itself.
void AppState::makeDictation() {
  dictation_ = std::make_unique<DictationWiring>(
      DictationWiring::Services{
          .mainQueue = services_.mainQueue,
          .clock = services_.clock,
          .background = services_.queues,
          .defaults = services_.defaults,
          .caret = caret_,
          .audioInput = services_.audioInput,
          .downloader = services_.modelDownloader,
          .recognizers = services_.recognizerLoader,
          .files = FileWriteOps::system(),
      },
      DictationWiring::Actions{
          .insertText = lifetime_.guard([this](std::string_view text) { keystrokes_.insertText(text); }),
          .showFeedback = lifetime_.guard([this](const CaretFeedback& feedback) { showFeedback(feedback); }),
          .openDictationSettings = weakly([](AppState& state) { state.openSettings(SettingsTab::dictation); }),
          .showMicrophoneDenied =
              [show = services_.showMicrophoneDenied] {
                if (show) show();
              },
      },
      services_.dictationSupported && services_.dictationSupported(),
      DictationWiring::modelsDirectory(services_.paths.applicationSupport()));
}

// ---- Subscriptions between the stores ----

void AppState::installStoreSubscriptions() {
  auto relay = [this] { willChange.emit(); };
  storeSubscriptions_.push_back(notebookStore_.onWillChange(relay));
  storeSubscriptions_.push_back(menuSectionStore_.onWillChange(relay));
  caretSubscriptions_.push_back(terminalSchemes_.willChange.connect(relay));
  // A new mapping reaches the widget's mirror on a later turn; an equal one
  // is dropped.
  caretSubscriptions_.push_back(
      terminalSchemes_.mapping.subscribe([this](const std::optional<TerminalSchemeMapping::Result>& mapping) {
        if (lastMapping_ && *lastMapping_ == mapping) return;
        lastMapping_ = mapping;
        services_.mainQueue.async(weakly([](AppState& state) { state.publishCaretColourToWidget(); }));
      }));
  storeSubscriptions_.push_back(promptsStore_.onWillChange(relay));
  storeSubscriptions_.push_back(meetingsStore_.onWillChange(relay));
  storeSubscriptions_.push_back(meetingsSettings_.onWillChange([this] { scheduleMeetingsRefresh(); }));
  storeSubscriptions_.push_back(services_.calendarStore.onStoreChanged(
      [this] { services_.mainQueue.async(weakly([](AppState& state) { state.refreshMeetings(); })); }));
  scheduleDayChange();
}

void AppState::installValueSubscriptions() {
  caretSubscriptions_.push_back(isActive.subscribe([this](const bool& active) { caret_.setPaused(!active); }));
  caretSubscriptions_.push_back(meetingsStore_.observeMeetings([this](const MeetingList& meetings) {
    caret_.setMeetings(meetings);
    menuSectionStore_.setMeetings(meetings);
    menuSectionStore_.tick();
  }));
  caretSubscriptions_.push_back(
      showsNextMeetingInMenuBar.subscribe([this](const bool& shows) { caret_.setShowsNextMeeting(shows); }));
}

void AppState::refreshMeetings() {
  meetingsStore_.refresh(services_.clock.now());
  refreshNotedMeetings();
}

// Five changes in a burst fetch the meetings once, half a second after the
// last.
void AppState::scheduleMeetingsRefresh() {
  meetingsSettingsRefresh_.cancel();
  meetingsSettingsRefresh_ = services_.mainQueue.asyncAfter(
      meetingsSettingsDebounce, weakly([](AppState& state) { state.refreshMeetings(); }));
}

// The calendar day changes at the next local midnight (on the wall clock,
// so it holds across sleep); the meetings are fetched again then.
void AppState::scheduleDayChange() {
  Date now = services_.clock.now();
  auto tomorrow = calendar_.addingDays(calendar_.startOfDay(now), 1);
  if (!tomorrow) return;
  dayChange_.cancel();
  dayChange_ = services_.mainQueue.asyncAtWallTime(*tomorrow, weakly([](AppState& state) {
                                                     state.refreshMeetings();
                                                     state.scheduleDayChange();
                                                   }));
}

}  // namespace wf
