#pragma once
// One connection in the Connections section's list: its name, its access,
// when it was made and last used, "Setup…" and "Revoke".
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "app/bridge/mcp_connection.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"

namespace wf {

class ConnectionRow final : public QWidget {
 public:
  ConnectionRow(const MCPConnection& connection, const TimeZone& zone, const Locale& locale,
                std::function<void()> onShowConfig, std::function<void()> onRevoke, QWidget* parent);

  QString useLine() const { return useLine_; }
  QPushButton& setupButton() const { return *setup_; }
  QPushButton& revokeButton() const { return *revoke_; }

 private:
  QString useLine_;
  QPushButton* setup_ = nullptr;
  QPushButton* revoke_ = nullptr;
};

}  // namespace wf
