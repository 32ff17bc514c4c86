#pragma once
// The Formats section's decisions: the example a date pattern gives now,
// and the reference of pattern letters shown under the two patterns.
#include <array>
#include <string>
#include <string_view>

#include "platform/base/date.h"
#include "platform/base/time_zone.h"

namespace wf {

struct FormatHint {
  std::string_view token;
  std::string_view meaning;
};

// Every example describes one moment: Monday 16 March 2026 at 14:05:30.
extern const std::array<FormatHint, 10> formatReference;

// `now` written with `pattern` in "en_US_POSIX" (English names whatever
// the user's language) in `zone`; an empty pattern gives an empty text.
std::string formatPreview(std::string_view pattern, Date now, const TimeZone& zone);

}  // namespace wf
