#pragma once
// The texts of the Connections section that depend on data: a connection's
// use line and an activity line's time, in the user's locale and zone.
#include <string>

#include "app/bridge/mcp_connection.h"
#include "platform/base/date.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"

namespace wf {

struct ConnectionTexts {
  // "Created " and the abbreviated date, then " · Never used", or " · Last
  // used " and the abbreviated date with the short time.
  static std::string useLine(const MCPConnection& connection, const TimeZone& zone, const Locale& locale);
  // The abbreviated date with the time to the second.
  static std::string activityTime(Date time, const TimeZone& zone, const Locale& locale);
  // The line beside the "Activity" header, for the log's limit.
  static std::string activityHeader(std::size_t limit);
};

}  // namespace wf
