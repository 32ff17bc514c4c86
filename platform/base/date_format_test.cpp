#include "platform/base/date_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/zoned_dates.h"

namespace wf {
namespace {

using test::zone;

// 2025-03-07T08:05:09.750Z, a Friday.
constexpr Date march7{763027509.75};

TEST(DateFormatTest, PatternsInPosixLocale) {
  struct Case {
    const char* pattern;
    const char* zone;
    const char* expected;
  };
  const Case cases[] = {
      {"yyyy-MM-dd", "UTC", "2025-03-07"},
      {"HH:mm", "Europe/Berlin", "09:05"},
      {"yyyy-MM-dd-HHmmss", "America/Los_Angeles", "2025-03-07-000509"},
      {"yyyy-MM-dd HH:mm", "Pacific/Auckland", "2025-03-07 21:05"},
      {"yyyyMMdd'T'HHmmss'Z'", "UTC", "20250307T080509Z"},
      {"yyyy-MM-dd'T'HH:mm:ss'Z'", "UTC", "2025-03-07T08:05:09Z"},
      {"EEEE, MMMM d", "Asia/Tokyo", "Friday, March 7"},
      {"EEE d MMM yy", "UTC", "Fri 7 Mar 25"},
      {"dd.MM.yyyy", "America/Los_Angeles", "07.03.2025"},
      {"h:mm a", "America/Los_Angeles", "12:05 AM"},
      {"", "UTC", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(formatDate(march7, c.pattern, zone(c.zone)), c.expected) << c.pattern;
}

TEST(DateFormatTest, LocaleDecidesNamesAndDigits) {
  const auto berlin = zone("Europe/Berlin");
  EXPECT_EQ(formatDate(march7, "EEEE", berlin, Locale("de_DE")), "Freitag");
  EXPECT_EQ(formatDate(march7, "EEEE", berlin), "Friday");
  // Keys stay ASCII and Gregorian in the POSIX locale; another locale may not.
  EXPECT_EQ(formatDate(march7, "yyyy-MM-dd", berlin, Locale("ar_EG")),
            "\u0662\u0660\u0662\u0665-\u0660\u0663-\u0660\u0667");
  EXPECT_EQ(formatDate(march7, "yyyy", berlin, Locale("th_TH")), "2568");
  EXPECT_EQ(formatDate(march7, "yyyy", berlin, Locale::posix()), "2025");
}

TEST(DateFormatTest, ParsingIsStrictAndWhole) {
  const auto utc = TimeZone::utc();
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"20250314T093000Z", "yyyyMMdd'T'HHmmss'Z'", 763637400},
      {"20251314T093000Z", "yyyyMMdd'T'HHmmss'Z'", std::nullopt},  // month 13
      {"2025-03-14", "yyyy-MM-dd", 763603200},
      {"2025-02-30", "yyyy-MM-dd", std::nullopt},
      {"2025-03-14x", "yyyy-MM-dd", std::nullopt},
      {"", "yyyy-MM-dd", std::nullopt},
      {"not a date", "yyyy-MM-dd", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = parseDate(c.text, c.pattern, utc);
    if (c.expected) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(parsed->secondsSinceReferenceDate, *c.expected) << c.text;
    } else {
      EXPECT_EQ(parsed, std::nullopt) << c.text;
    }
  }
  // A day key read back in its zone gives that zone's midnight.
  EXPECT_EQ(parseDate("2025-03-14", "yyyy-MM-dd", zone("Europe/Berlin"))->secondsSinceReferenceDate, 763603200 - 3600);
}

TEST(DateFormatTest, SkeletonsTakeTheLocalesOrder) {
  const auto utc = TimeZone::utc();
  struct Case {
    const char* skeleton;
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {"dMMM", "en_US", "Mar 7"},
      {"dMMM", "de_DE", "7. M\u00E4rz"},
      {"dMMM", "fr_FR", "7 mars"},
      {"EEEdMMM", "en_US", "Fri, Mar 7"},
      {"EEEdMMM", "de_DE", "Fr., 7. M\u00E4rz"},
      {"EEEdMMM", "en_GB", "Fri, 7 Mar"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateFormat::fromSkeleton(c.skeleton, utc, Locale(c.locale)).format(march7), c.expected)
        << c.skeleton << " " << c.locale;
  }
  EXPECT_EQ(DateFormat::fromSkeleton("dMMM", utc, Locale("en_US")).pattern(), "MMM d");
}

TEST(DateFormatTest, StylesOfTheLocale) {
  const auto zoneLA = zone("America/Los_Angeles");
  const Locale english("en_US");
  EXPECT_EQ(DateFormat::fromStyles(DateStyle::medium, DateStyle::none, zoneLA, english).format(march7), "Mar 7, 2025");
  // CLDR puts a narrow no-break space before the day period.
  EXPECT_EQ(DateFormat::fromStyles(DateStyle::none, DateStyle::short_, zoneLA, english).format(march7),
            "12:05\u202FAM");
  EXPECT_EQ(DateFormat::fromStyles(DateStyle::medium, DateStyle::medium, zoneLA, english).format(march7),
            "Mar 7, 2025, 12:05:09\u202FAM");
  EXPECT_EQ(DateFormat::fromStyles(DateStyle::medium, DateStyle::none, zoneLA, Locale("de_DE")).format(march7),
            "07.03.2025");
  EXPECT_EQ(DateFormat::fromStyles(DateStyle::none, DateStyle::none, zoneLA, english).format(march7), "");
  // Medium dates read back, as a day title made from a parsed key needs.
  auto format = DateFormat::fromStyles(DateStyle::medium, DateStyle::none, TimeZone::utc(), english);
  EXPECT_EQ(format.parse("Mar 7, 2025")->secondsSinceReferenceDate, 762998400);
}

TEST(DateFormatTest, Iso8601InternetDateTimes) {
  EXPECT_EQ(formatIso8601(march7), "2025-03-07T08:05:09Z");  // cut, not rounded
  EXPECT_EQ(formatIso8601(march7, TimeZone::utc(), {.fractionalSeconds = true}), "2025-03-07T08:05:09.750Z");
  EXPECT_EQ(formatIso8601(march7, zone("Europe/Berlin")), "2025-03-07T09:05:09+01:00");
  EXPECT_EQ(formatIso8601(march7, zone("Asia/Kolkata")), "2025-03-07T13:35:09+05:30");
  EXPECT_EQ(formatIso8601(march7, zone("America/St_Johns")), "2025-03-07T04:35:09-03:30");
  EXPECT_EQ(formatIso8601(Date{-978307200.0 - 1}), "1969-12-31T23:59:59Z");

  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"2026-12-16T06:30:00Z", 819095400},
      {"2026-12-16T07:30:00+01:00", 819095400},
      {"2026-12-16T01:00:00-05:30", 819095400},
      {"2026-12-16T06:30:00.5Z", 819095400.5},
      {"2026-12-16T06:30:00.250+00:00", 819095400.25},
      {"2026-12-16T06:30:00", std::nullopt},  // no zone
      {"2026-12-16 06:30:00Z", std::nullopt},
      {"2026-12-16", std::nullopt},
      {"2026-12-16T06:30:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto parsed = parseIso8601(c.text);
    if (c.expected) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_DOUBLE_EQ(parsed->secondsSinceReferenceDate, *c.expected) << c.text;
    } else {
      EXPECT_EQ(parsed, std::nullopt) << c.text;
    }
  }
  // Round trip, whole and fractional seconds, UTC and offsets.
  for (const char* name : {"UTC", "Europe/Berlin", "America/St_Johns"}) {
    EXPECT_EQ(parseIso8601(formatIso8601(Date{819095400}, zone(name))), Date{819095400}) << name;
    EXPECT_EQ(parseIso8601(formatIso8601(Date{819095400.125}, zone(name), {.fractionalSeconds = true})),
              Date{819095400.125})
        << name;
  }
}

TEST(DateFormatTest, SharedFormatterServesSeveralThreads) {
  const auto format = DateFormat::fromPattern("yyyy-MM-dd HH:mm:ss", zone("Europe/Berlin"));
  std::vector<int> mismatches(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        Date date{march7.secondsSinceReferenceDate + 86400.0 * i + static_cast<double>(t)};
        if (format.parse(format.format(date)) != Date{std::floor(date.secondsSinceReferenceDate)}) ++mismatches[t];
        if (formatDate(date, "yyyy", TimeZone::utc()) != "2025" && i < 200) ++mismatches[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : mismatches) EXPECT_EQ(count, 0);
}

TEST(DateFormatTest, ManyPatternsDoNotDisturbHeldFormatters) {
  const auto held = DateFormat::fromPattern("'held' yyyy", TimeZone::utc());
  // More distinct patterns than the cache keeps, as typing into a preview makes.
  for (int i = 0; i < 400; ++i) {
    std::string pattern = "'p" + std::to_string(i) + "' yyyy";
    EXPECT_EQ(formatDate(march7, pattern, TimeZone::utc()), "p" + std::to_string(i) + " 2025");
  }
  EXPECT_EQ(held.format(march7), "held 2025");
}

}  // namespace
}  // namespace wf
