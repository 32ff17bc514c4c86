#pragma once
// One line of the activity log: when, which connection ("Unknown token"
// when none), the tool, the space column and the result, "ok" in the
// secondary colour and anything else in orange. Caption size throughout.
#include <QLabel>
#include <QWidget>

#include "app/bridge/mcp_activity_entry.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"

namespace wf {

class ActivityRow final : public QWidget {
 public:
  ActivityRow(const MCPActivityEntry& entry, const TimeZone& zone, const Locale& locale, QWidget* parent);

  QLabel& connectionLabel() const { return *connection_; }
  QLabel& spaceLabel() const { return *space_; }
  QLabel& resultLabel() const { return *result_; }
  bool resultIsProblem() const { return resultIsProblem_; }

 private:
  QLabel* connection_ = nullptr;
  QLabel* space_ = nullptr;
  QLabel* result_ = nullptr;
  bool resultIsProblem_ = false;
};

}  // namespace wf
