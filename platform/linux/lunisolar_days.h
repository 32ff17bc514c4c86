#pragma once
// Whether a rule of the Chinese or Korean calendar (RSCALE=CHINESE or
// DANGI) can fall on a day, from its day-level parts, read as the calendar
// library (libical 3.0 with ICU) reads them. The library computes these
// calendars astronomically and searches inside a single step: a rule whose
// month hardly ever comes (a leap twelfth month) is searched for thousands
// of years, minutes on end, even when the search is given an end. Judging
// the days of the span that matters first lets the library be asked only
// where the rule can fall.
//
// Only days the rule omits are judged: a rule that moves a missing day to
// another (SKIP=FORWARD or BACKWARD) is taken to fall anywhere. Set
// positions, week numbers and the position of a weekday are not judged,
// so this errs towards true.
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/recurrence_days.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace wf {

class LunisolarDays {
 public:
  // A month as the rule names it: its number (1-12) and whether it is the
  // leap month that follows that number ("5L").
  struct Month {
    int number = 0;
    bool leap = false;
  };

  struct Parts {
    std::vector<Month> months = {};
    std::vector<int> monthDays = {};
    std::vector<int> yearDays = {};
    std::vector<RecurrenceDays::Weekday> weekdays = {};
  };

  // None for a calendar other than these two (`calendar` is the RSCALE
  // value, in any case) or when ICU cannot make it.
  static std::optional<LunisolarDays> of(std::string_view calendar, Parts parts);

  LunisolarDays(LunisolarDays&&) noexcept;
  LunisolarDays& operator=(LunisolarDays&&) noexcept;
  ~LunisolarDays();

  // False only when the rule cannot fall on the Gregorian date `day`.
  bool mayFallOn(std::chrono::year_month_day day) const;

 private:
  LunisolarDays(std::unique_ptr<icu::Calendar> calendar, Parts parts);

  // ICU's calendar keeps the fields it last computed.
  std::unique_ptr<icu::Calendar> calendar_;
  Parts parts_;
};

}  // namespace wf
