#pragma once
// The settings window's root: every section of the window, each page made
// with exactly what it edits, and the window's content made over them. The
// application and the settings' tests and gallery build their windows here,
// the one way, so a picture shows what the application shows.
//
// Main thread only.
#include <QWidget>
#include <functional>
#include <string>

#include "app/settings/acknowledgement_texts.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/ui/settings_sections.h"
#include "platform/alerts.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/workspace.h"

namespace wf {

class AppState;

class SettingsRoot {
 public:
  struct Services {
    AppState& state;
    Workspace& workspace;
    Alerts& alerts;
    Pasteboard& pasteboard;
    const Clock& clock;
    MainQueue& mainQueue;
    MakerAddresses addresses;
    // The relay program the connections' set-up texts start; asked each
    // time the Connections section is made.
    std::function<std::string()> relayPath;
    TimeZone timeZone = TimeZone::current();
    // Whether the process may read the terminal's configuration.
    bool mayFollowTerminal = true;
  };

  explicit SettingsRoot(Services services);

  SettingsSections& sections() { return sections_; }

  // The settings window's content, for the window router.
  QWidget* makeWindow();

  // The acknowledgements, read from the program's resources once.
  AcknowledgementTexts& acknowledgements() { return acknowledgements_; }

 private:
  Services services_;
  AcknowledgementTexts acknowledgements_;
  SettingsSections sections_;
};

}  // namespace wf
