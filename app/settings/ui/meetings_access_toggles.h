#pragma once
// The bridge's two meeting switches: whether assistants may read meetings,
// and, indented and only while the first is on, whether attendees show.
#include <QCheckBox>
#include <QWidget>

#include "app/bridge/mcp_connection_store.h"

namespace wf {

class MeetingsAccessToggles final : public QWidget {
 public:
  MeetingsAccessToggles(MCPConnectionStore& store, QWidget* parent);

  // The store's switches changed.
  void refresh();

  QCheckBox& enabledToggle() const { return *enabled_; }
  QCheckBox& attendeesToggle() const { return *attendees_; }

 private:
  MCPConnectionStore& store_;
  QCheckBox* enabled_ = nullptr;
  QCheckBox* attendees_ = nullptr;
};

}  // namespace wf
