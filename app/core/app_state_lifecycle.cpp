// Start-up and lifecycle: the launch sequence, the key interceptor and the
// wait for the permission to intercept keys, the on/off switch, the
// application that was in front before us, opening the notebook and welcome
// windows, and what quitting stops.
#include "app/core/app_state.h"
#include "app/core/app_state_key_actions.h"
#include "app/core/app_window.h"

namespace wf {

namespace {

// The system's page with the list of applications allowed to control the
// computer (the newer form of its address).
constexpr std::string_view accessibilityPaneAddress =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";

}  // namespace

void AppState::start() {
  if (services_.accessibility.isProcessTrusted()) {
    hasAccessibility.set(true);
    updateKeyInterceptor();
  } else {
    // Asks once; the wait re-checks without asking again.
    services_.accessibility.isProcessTrustedPrompting();
    pollAccessibility();
  }

  // Made now, started only by its own key.
  dictation();

  startMCPServer();

  if (*terminalSchemes_.followsGhostty) terminalSchemes_.followGhostty();

  if (services_.defaults.boolean(welcomeShownKey).value_or(false)) return;
  services_.defaults.setBoolean(welcomeShownKey, true);
  services_.mainQueue.async(weakly([](AppState& state) { state.openWelcomeWindow(); }));
}

void AppState::updateKeyInterceptor() {
  if (!*isActive) {
    // Its destructor stops it, which restores Caps Lock.
    keyInterceptor_.reset();
    return;
  }
  if (!keyInterceptor_) {
    keyInterceptor_ = std::make_unique<KeyInterceptor>(keyActions_, KeyInterceptor::Services{
                                                                        .eventTap = services_.eventTap,
                                                                        .workspace = services_.workspace,
                                                                        .capsLockRemap = services_.capsLockRemap,
                                                                        .mainQueue = services_.mainQueue,
                                                                        .clock = services_.clock,
                                                                        .keystrokes = keystrokes_,
                                                                        .timeZone = services_.timeZone,
                                                                    });
  }
  keyInterceptor_->start();
}

void AppState::pollAccessibility() {
  services_.mainQueue.asyncAfter(accessibilityRecheckInterval,
                                 weakly([](AppState& state) { state.recheckAccessibility(); }));
}

void AppState::recheckAccessibility() {
  if (!services_.accessibility.isProcessTrusted()) {
    pollAccessibility();
    return;
  }
  hasAccessibility.set(true);
  updateKeyInterceptor();
}

void AppState::requestAccessibility() {
  services_.accessibility.isProcessTrustedPrompting();
  services_.workspace.openURL(accessibilityPaneAddress);
  pollAccessibility();
}

void AppState::toggleActive() {
  isActive.set(!*isActive);
  if (*isActive) {
    updateKeyInterceptor();
    return;
  }
  // A recording in progress is discarded before the keys stop.
  PushToTalkController& controller = dictation();
  PushToTalk value = controller.pushToTalk();
  value.heldKey.reset();
  const PushToTalkAction cancelled = value.cancel();
  controller.setPushToTalk(value);
  controller.handle(cancelled);
  // The stopped interceptor is kept; switching on starts it again.
  if (keyInterceptor_) keyInterceptor_->stop();
}

void AppState::rememberActivatedApp(const RunningApplication& application) {
  if (application.processIdentifier == services_.processIdentifier) return;
  previousApp_ = application;
}

void AppState::activateApplication() { services_.activation.activate(); }

void AppState::openSettings(SettingsTab tab) {
  settingsTab.set(tab);
  if (openWindowAction_) openWindowAction_->openWindow(AppWindow::settings);
  activateApplication();
}

void AppState::openNotebook() {
  services_.mainQueue.async(weakly([](AppState& state) {
    if (state.openWindowAction_)
      state.openWindowAction_->openWindow(AppWindow::notebook);
    else
      state.openNotebookRequested.set(true);
    state.activateApplication();
  }));
}

void AppState::openWelcomeWindow() {
  // No window can open before the action exists; the request is dropped.
  if (openWindowAction_) openWindowAction_->openWindow(AppWindow::welcome);
  activateApplication();
}

void AppState::terminate() {
  if (keyInterceptor_) keyInterceptor_->stop();
  if (mcpServer_) {
    mcpServer_->stop();
    mcpServer_.reset();
  }
}

}  // namespace wf
