#include "platform/base/date_format.h"

#include <mutex>
#include <unordered_map>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/base/icu_text.h"

namespace wf {

struct DateFormat::Impl {
  // ICU formatters keep a mutable calendar, so each use holds the lock.
  std::mutex mutex;
  std::unique_ptr<icu::DateFormat> format;  // null when ICU refused: formats as "", parses nothing
};

namespace {

enum class Kind : char { pattern = 'p', skeleton = 's', styles = 't' };

icu::DateFormat::EStyle icuStyle(DateStyle style) {
  switch (style) {
    case DateStyle::none: return icu::DateFormat::kNone;
    case DateStyle::short_: return icu::DateFormat::kShort;
    case DateStyle::medium: return icu::DateFormat::kMedium;
    case DateStyle::long_: return icu::DateFormat::kLong;
    case DateStyle::full: return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

std::unique_ptr<icu::DateFormat> makeFromPattern(const icu::UnicodeString& pattern, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return nullptr;
  return format;
}

std::unique_ptr<icu::DateFormat> build(Kind kind, std::string_view form, const TimeZone& zone,
                                       const Locale& locale) {
  icu::Locale icuLocale(locale.identifier().c_str());
  std::unique_ptr<icu::DateFormat> format;
  switch (kind) {
    case Kind::pattern:
      format = makeFromPattern(icuText(form), icuLocale);
      break;
    case Kind::skeleton: {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::DateTimePatternGenerator> generator(
          icu::DateTimePatternGenerator::createInstance(icuLocale, status));
      if (U_FAILURE(status)) return nullptr;
      icu::UnicodeString pattern = generator->getBestPattern(icuText(form), status);
      if (U_FAILURE(status)) return nullptr;
      format = makeFromPattern(pattern, icuLocale);
      break;
    }
    case Kind::styles: {
      auto date = icuStyle(static_cast<DateStyle>(form[0]));
      auto time = icuStyle(static_cast<DateStyle>(form[1]));
      if (date == icu::DateFormat::kNone && time == icu::DateFormat::kNone) {
        format = makeFromPattern(icu::UnicodeString(), icuLocale);
      } else {
        format.reset(icu::DateFormat::createDateTimeInstance(date, time, icuLocale));
      }
      break;
    }
  }
  if (!format) return nullptr;
  format->setTimeZone(zone.icuZone());
  // Strict reading, as platform date formatters read by default.
  format->setLenient(false);
  return format;
}

// Formatters built so far. Patterns typed by the user (the settings preview
// builds one per keystroke) must not grow it without bound: past the limit it
// starts afresh; handles already given out keep their formatter.
class FormatCache {
 public:
  std::shared_ptr<DateFormat::Impl> get(Kind kind, std::string_view form, const TimeZone& zone,
                                        const Locale& locale) {
    std::string key;
    key.reserve(form.size() + zone.identifier().size() + locale.identifier().size() + 4);
    key += static_cast<char>(kind);
    key += form;
    key += '\x1f';
    key += zone.identifier();
    key += '\x1f';
    key += locale.identifier();
    {
      std::lock_guard lock(mutex_);
      if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    }
    // Built outside the lock: ICU's data loading is slow and thread-safe.
    auto impl = std::make_shared<DateFormat::Impl>();
    impl->format = build(kind, form, zone, locale);
    std::lock_guard lock(mutex_);
    if (entries_.size() >= cacheLimit) entries_.clear();
    return entries_.try_emplace(std::move(key), std::move(impl)).first->second;
  }

 private:
  static constexpr std::size_t cacheLimit = 128;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<DateFormat::Impl>> entries_;
};

FormatCache& cache() {
  static FormatCache instance;
  return instance;
}

}  // namespace

DateFormat DateFormat::fromPattern(std::string_view pattern, const TimeZone& zone, const Locale& locale) {
  return DateFormat(cache().get(Kind::pattern, pattern, zone, locale));
}

DateFormat DateFormat::fromSkeleton(std::string_view skeleton, const TimeZone& zone, const Locale& locale) {
  return DateFormat(cache().get(Kind::skeleton, skeleton, zone, locale));
}

DateFormat DateFormat::fromStyles(DateStyle date, DateStyle time, const TimeZone& zone, const Locale& locale) {
  const char form[2] = {static_cast<char>(date), static_cast<char>(time)};
  return DateFormat(cache().get(Kind::styles, std::string_view(form, 2), zone, locale));
}

std::string DateFormat::format(Date date) const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->format) return {};
  icu::UnicodeString out;
  impl_->format->format(date.icuMillis(), out);
  return utf8Text(out);
}

std::optional<Date> DateFormat::parse(std::string_view text) const {
  icu::UnicodeString input = icuText(text);
  std::lock_guard lock(impl_->mutex);
  if (!impl_->format || input.isEmpty()) return std::nullopt;
  icu::ParsePosition position(0);
  UDate millis = impl_->format->parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return Date::fromIcuMillis(millis);
}

std::string DateFormat::pattern() const {
  std::lock_guard lock(impl_->mutex);
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(impl_->format.get());
  if (!simple) return {};
  icu::UnicodeString out;
  simple->toPattern(out);
  return utf8Text(out);
}

std::string formatDate(Date date, std::string_view pattern, const TimeZone& zone, const Locale& locale) {
  return DateFormat::fromPattern(pattern, zone, locale).format(date);
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone,
                              const Locale& locale) {
  return DateFormat::fromPattern(pattern, zone, locale).parse(text);
}

namespace {

// "XXX" writes "Z" for a zero offset and "+hh:mm" otherwise.
constexpr std::string_view isoWhole = "yyyy-MM-dd'T'HH:mm:ssXXX";
constexpr std::string_view isoFraction = "yyyy-MM-dd'T'HH:mm:ss.SSSXXX";

}  // namespace

std::string formatIso8601(Date date, const TimeZone& zone, Iso8601Options options) {
  return formatDate(date, options.fractionalSeconds ? isoFraction : isoWhole, zone);
}

std::optional<Date> parseIso8601(std::string_view text) {
  // The zone only fills in what the text leaves out; the offset is required.
  const TimeZone& utc = TimeZone::utc();
  if (auto date = parseDate(text, isoWhole, utc)) return date;
  return parseDate(text, isoFraction, utc);
}

}  // namespace wf
