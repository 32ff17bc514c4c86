#pragma once
// The Connections section: what a connection is, the connections with their
// access and use, "Add Connection…", the set-up of a connection, revoking
// one after a confirmation, the bridge's two meeting switches, and the
// activity log, which fills the rest of the section. Everything shown comes
// from the connection store and the activity log, and every change goes
// through them; the section only knows which sheet or dialog is open.
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <optional>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/settings/ui/activity_row.h"
#include "app/settings/ui/add_connection_sheet.h"
#include "app/settings/ui/connection_row.h"
#include "app/settings/ui/meetings_access_toggles.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"

namespace wf {

class ConnectionsTab final : public QWidget {
 public:
  struct Services {
    MCPConnectionStore& store;
    MCPActivityLog& activity;
    Pasteboard& pasteboard;
    const Clock& clock;
    TimeZone timeZone = TimeZone::current();
    Locale locale = Locale::current();
  };
  // The list box grows with its rows up to this height, then scrolls.
  static constexpr int connectionListMaximumHeight = 120;

  // `relayPath`: the relay program the set-up texts start.
  ConnectionsTab(Services services, std::string relayPath, QWidget* parent = nullptr);

  // The relay beside the running program (both sit in one folder, built or
  // installed).
  static std::string relayPathBesideProgram();

  const std::vector<ConnectionRow*>& connectionRows() const { return connectionRows_; }
  const std::vector<ActivityRow*>& activityRows() const { return activityRows_; }
  QWidget& connectionList() const { return *connectionBox_; }
  QWidget& activityBox() const { return *activityBox_; }
  QWidget& topGroup() const { return *top_; }
  QPushButton& addConnectionButton() const { return *add_; }
  MeetingsAccessToggles& meetingsToggles() const { return *meetings_; }
  // The sheets and the dialog while open; null otherwise.
  AddConnectionSheet* addSheet() const { return addSheet_; }
  QDialog* configSheet() const { return configSheet_; }
  ConnectionConfigView* configView() const { return configView_; }
  QMessageBox* revokeDialog() const { return revokeDialog_; }
  QAbstractButton* revokeConfirmButton() const { return revokeConfirm_; }

  void showAddSheet();
  void showConfig(const MCPConnection& connection);
  void askToRevoke(const MCPConnection& connection);

 private:
  void render();
  // The connection with this id as the store holds it now; null once it is
  // gone.
  const MCPConnection* connectionWithID(const Uuid& id) const;

  Services services_;
  std::string relayPath_;
  QWidget* top_ = nullptr;
  QWidget* connectionBox_ = nullptr;
  QScrollArea* connectionScroll_ = nullptr;
  QWidget* activityBox_ = nullptr;
  QScrollArea* activityScroll_ = nullptr;
  QPushButton* add_ = nullptr;
  MeetingsAccessToggles* meetings_ = nullptr;
  std::vector<ConnectionRow*> connectionRows_;
  std::vector<ActivityRow*> activityRows_;
  AddConnectionSheet* addSheet_ = nullptr;
  QDialog* configSheet_ = nullptr;
  ConnectionConfigView* configView_ = nullptr;
  QMessageBox* revokeDialog_ = nullptr;
  QAbstractButton* revokeConfirm_ = nullptr;
  NextTurnRefresh redraw_{*this, [this] { render(); }};
  std::vector<Subscription> changes_;
};

}  // namespace wf
