// The user's automations (AutomationsFolder): running one by name, after
// copying the selection for it when its shortcut asks, and listing them for
// the settings window. The files are checked and started on the global pool,
// never on the main thread; failures come back through the main queue and
// are dropped once the controller is gone. A started automation is not
// waited for; it is reaped when it ends.
#include "app/core/app_state.h"
#include "app/keys/automation_texts.h"
#include "platform/base/diagnostics.h"

namespace wf {

void AppState::runAppleShortcut(std::string_view name, bool captureSelection) {
  auto launch = [this, alive = lifetime_.weak(), name = std::string(name), folder = automations_,
                 &processes = services_.processes, &mainQueue = services_.mainQueue] {
    std::string why;
    if (auto file = folder.executable(name); !file) {
      why = file.error().description();
    } else if (auto started = processes.spawnDetached(*file, {}); !started) {
      why = started.error().description();
    } else {
      return;
    }
    logLine(std::string(AutomationTexts::runFailed) + name + "': " + why);
    performOnMain(mainQueue, alive, [this, name] {
      markFailure();
      showFeedback(CaretFeedback::error("Couldn't run " + name));
    });
  };
  BackgroundQueues& queues = services_.queues;
  if (!captureSelection) {
    queues.asyncGlobal(QualityOfService::userInitiated, std::move(launch));
    return;
  }
  // The copied selection stays on the clipboard for the automation to read.
  keystrokes_.copy(PasteboardReads());
  services_.mainQueue.asyncAfter(automationCaptureDelay, [&queues, launch = std::move(launch)]() mutable {
    queues.asyncGlobal(QualityOfService::userInitiated, std::move(launch));
  });
}

void AppState::refreshAppleShortcuts() {
  services_.queues.asyncGlobal(QualityOfService::userInitiated, [this, alive = lifetime_.weak(),
                                                                 folder = automations_,
                                                                 &mainQueue = services_.mainQueue] {
    auto names = folder.list();
    if (!names) {
      logLine(std::string(AutomationTexts::listFailed) + names.error().description());
      return;
    }
    performOnMain(mainQueue, alive, [this, names = std::move(*names)] { availableAppleShortcuts.set(names); });
  });
}

}  // namespace wf
