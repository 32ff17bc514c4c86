#include "platform/base/time_zone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/base/icu_text.h"

namespace wf {

namespace {

std::string idOf(const icu::TimeZone& zone) {
  icu::UnicodeString id;
  zone.getID(id);
  return utf8Text(id);
}

}  // namespace

TimeZone::TimeZone(std::string identifier, std::shared_ptr<const icu::TimeZone> zone)
    : identifier_(std::move(identifier)), zone_(std::move(zone)) {}

TimeZone TimeZone::utc() {
  // One shared instance: the zone is immutable once built.
  static const TimeZone zone(
      "UTC", std::shared_ptr<const icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC"))));
  return zone;
}

TimeZone TimeZone::current() {
  std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createDefault());
  std::string id = idOf(*zone);
  return TimeZone(std::move(id), std::move(zone));
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
  if (identifier.empty()) return std::nullopt;
  auto id = icuText(identifier);
  std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  if (!zone) return std::nullopt;
  std::string resolved = idOf(*zone);
  // ICU answers an unknown identifier with its "unknown" zone rather than
  // failing; only an identifier that asks for that zone by name may get it.
  if (resolved == "Etc/Unknown" && identifier != resolved) return std::nullopt;
  return TimeZone(std::move(resolved), std::move(zone));
}

int TimeZone::secondsFromUtc(Date date) const {
  int32_t raw = 0;
  int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone_->getOffset(date.icuMillis(), false, raw, dst, status);
  if (U_FAILURE(status)) return 0;
  return (raw + dst) / 1000;
}

}  // namespace wf
