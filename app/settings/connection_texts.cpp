/*
 * Joins fixed English words with dates formatted for the caller's zone and locale, so only the
 * date parts change with the locale.
 */
#include "app/settings/connection_texts.h"

#include "platform/base/date_format.h"

namespace wf {

std::string ConnectionTexts::useLine(const MCPConnection& connection, const TimeZone& zone, const Locale& locale) {
  std::string line =
      "Created " + DateFormat::fromStyles(DateStyle::medium, DateStyle::none, zone, locale).format(connection.created);
  // Returning here for an unused connection is what makes reading lastUsed below valid.
  if (!connection.lastUsed) return line + " · Never used";
  return line + " · Last used " +
         DateFormat::fromStyles(DateStyle::medium, DateStyle::short_, zone, locale).format(*connection.lastUsed);
}

std::string ConnectionTexts::activityTime(Date time, const TimeZone& zone, const Locale& locale) {
  // Medium time style includes the seconds, which the use line's short style leaves out.
  return DateFormat::fromStyles(DateStyle::medium, DateStyle::medium, zone, locale).format(time);
}

std::string ConnectionTexts::activityHeader(std::size_t limit) {
  return "The last " + std::to_string(limit) + " requests. Never content or tokens.";
}

}  // namespace wf
