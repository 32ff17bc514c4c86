#pragma once
// The settings window's root: the sections registered with it and the
// window's content made over them. The sections built here (General, Menu,
// Formats) are registered by the constructor, each given only what it
// edits; the other sections register through sections() before the window
// first opens.
//
// Main thread only.
#include <QWidget>
#include <string>

#include "app/settings/acknowledgement_texts.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/ui/settings_sections.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "platform/workspace.h"

namespace wf {

class AppState;

class SettingsRoot {
 public:
  struct Services {
    AppState& state;
    Workspace& workspace;
    const Clock& clock;
    MakerAddresses addresses;
    // The speech model's credits, first on the acknowledgements sheet.
    std::string modelCredits;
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
