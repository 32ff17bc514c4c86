#pragma once
// The General section: launch at login, the on/off switch, the appearance,
// Caret's colour (with the terminal scheme's rows while Caret follows the
// terminal) and messages, the next meeting in the tray, the permission to
// read keys, the guides, the About rows with the acknowledgements, and the
// reset of the shortcut list. It keeps nothing itself: every control reads
// AppState and writes it (or its colour-scheme store) at once.
//
// Main thread only.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "app/settings/acknowledgement_texts.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/ui/acknowledgements_view.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "app/settings/ui/terminal_scheme_rows.h"
#include "platform/alerts.h"
#include "platform/base/published.h"
#include "platform/workspace.h"

namespace wf {

class AppState;
class CaretColourPicker;

class GeneralTab final : public QWidget {
 public:
  struct Services {
    AppState& state;
    // Opens the About and guides links.
    Workspace& workspace;
    // Says when the guide cannot be opened; told by the workspace, so it
    // must live as long as the workspace, not this tab.
    Alerts& alerts;
    MakerAddresses addresses;
    AcknowledgementTexts& acknowledgements;
    // The speech model's credits, first on the acknowledgements sheet.
    std::string modelCredits;
    // Whether the process may read the terminal's configuration.
    bool mayFollowTerminal = true;
  };

  explicit GeneralTab(Services services, QWidget* parent = nullptr);

  QCheckBox& launchAtLoginSwitch() { return *launchAtLogin_; }
  QCheckBox& activeSwitch() { return *active_; }
  QPushButton& showWelcomeButton() { return *showWelcome_; }
  QButtonGroup& appearancePicker() { return *appearance_; }
  CaretColourPicker& caretColourPicker() { return *caretColour_; }
  TerminalSchemeRows& terminalSchemeRows() { return *schemeRows_; }
  QCheckBox& caretMessagesSwitch() { return *caretMessages_; }
  QCheckBox& nextMeetingSwitch() { return *nextMeeting_; }
  const QLabel& accessibilityText() const { return *accessibilityText_; }
  QPushButton& grantAccessButton() { return *grantAccess_; }
  const QLabel& accessibilityReason() const { return *accessibilityReason_; }
  const QLabel& versionText() const { return *version_; }
  QPushButton& acknowledgementsButton() { return *acknowledgementsButton_; }
  QPushButton& resetShortcutsButton() { return *resetShortcuts_; }
  // The open acknowledgements sheet; null while closed.
  AcknowledgementsView* acknowledgementsSheet() const { return sheet_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QWidget* makeAboutRows();
  void refresh();
  void showAcknowledgements();
  void resetToDefaultShortcuts();
  void openGuides(const std::string& address);

  Services services_;
  QCheckBox* launchAtLogin_;
  QCheckBox* active_;
  QPushButton* showWelcome_;
  QButtonGroup* appearance_;
  CaretColourPicker* caretColour_;
  TerminalSchemeRows* schemeRows_;
  QCheckBox* caretMessages_;
  QCheckBox* nextMeeting_;
  QLabel* accessibilitySymbol_;
  QLabel* accessibilityText_;
  QLabel* accessibilityReason_;
  QPushButton* grantAccess_;
  QLabel* version_;
  QPushButton* acknowledgementsButton_;
  QPushButton* resetShortcuts_;
  QPointer<AcknowledgementsView> sheet_;
  NextTurnRefresh later_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace wf
