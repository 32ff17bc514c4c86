#include "platform/linux/lunisolar_days.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace wf {

namespace {

using namespace std::chrono;

constexpr double millisecondsPerDay = 86400000.0;

}  // namespace

std::optional<LunisolarDays> LunisolarDays::of(std::string_view calendar, Parts parts) {
  std::string name;
  for (char c : calendar) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "chinese" && name != "dangi") return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> made(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(("@calendar=" + name).c_str()), status));
  if (U_FAILURE(status) || !made) return std::nullopt;
  return LunisolarDays(std::move(made), std::move(parts));
}

LunisolarDays::LunisolarDays(std::unique_ptr<icu::Calendar> calendar, Parts parts)
    : calendar_(std::move(calendar)), parts_(std::move(parts)) {}
LunisolarDays::LunisolarDays(LunisolarDays&&) noexcept = default;
LunisolarDays& LunisolarDays::operator=(LunisolarDays&&) noexcept = default;
LunisolarDays::~LunisolarDays() = default;

bool LunisolarDays::mayFallOn(year_month_day day) const {
  if (!day.ok()) return true;
  UErrorCode status = U_ZERO_ERROR;
  // Noon of the date: the library reads the rule's dates as whole days.
  const auto sinceEpoch = sys_days(day).time_since_epoch().count();
  calendar_->setTime((static_cast<double>(sinceEpoch) + 0.5) * millisecondsPerDay, status);
  auto field = [&](UCalendarDateFields which) { return calendar_->get(which, status); };
  auto longest = [&](UCalendarDateFields which) { return calendar_->getActualMaximum(which, status); };
  const Month month{.number = field(UCAL_MONTH) + 1, .leap = field(UCAL_IS_LEAP_MONTH) != 0};
  const int dayOfMonth = field(UCAL_DATE);
  if (U_FAILURE(status)) return true;

  if (!parts_.months.empty() &&
      std::none_of(parts_.months.begin(), parts_.months.end(),
                   [&](const Month& m) { return m.number == month.number && m.leap == month.leap; })) {
    return false;
  }
  // What ICU could not compute rules nothing out.
  if (!parts_.monthDays.empty() && !listsCountedDay(parts_.monthDays, dayOfMonth, longest(UCAL_DATE))) {
    return U_FAILURE(status);
  }
  if (!parts_.yearDays.empty() && !listsCountedDay(parts_.yearDays, field(UCAL_DAY_OF_YEAR), longest(UCAL_DAY_OF_YEAR))) {
    return U_FAILURE(status);
  }
  if (!parts_.weekdays.empty()) {
    // 1 = Sunday ... 7 = Saturday, as RecurrenceDays numbers them; a
    // weekday counted by position is taken as any such weekday.
    const int weekday = static_cast<int>(std::chrono::weekday(sys_days(day)).c_encoding()) + 1;
    if (std::none_of(parts_.weekdays.begin(), parts_.weekdays.end(),
                     [&](const RecurrenceDays::Weekday& entry) { return entry.weekday == weekday; })) {
      return false;
    }
  }
  return true;
}

}  // namespace wf
