/*
 * Pins down how a notebook entry is read from JSON, written back and labelled with its time. The
 * coding tests go through two helpers, one that decodes a complete text and one that encodes an
 * entry, and join them for round trips. Tables hold the texts that must decode, with the values
 * expected, and those that must fail, with the kind of error expected. The label tests pass in the
 * present moment, the calendar and the locale, so the result does not depend on when the tests
 * run.
 */
#include "app/notebook/notebook_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/json.h"

namespace wf {
namespace {

// In upper case, the form the encoder must write: the writing test parses the lower-case spelling
// and still expects this one.
constexpr const char* entryID = "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B11";

Decoded<NotebookEntry> decodeText(std::string_view text) {
  JsonReader reader(text);
  auto entry = NotebookEntry::read(reader);
  if (!entry) return entry;
  // read() takes one value; finish() then checks that nothing follows it, so a case cannot pass on
  // the front of a longer text.
  if (auto end = reader.finish(); !end) return std::unexpected(end.error());
  return entry;
}

std::string encodedText(const NotebookEntry& entry) {
  std::string out;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that gives back a string.
  EXPECT_TRUE(entry.encode(out).has_value());
  return out;
}

TEST(NotebookEntryCoding, ReadsWhatTheFileMayHold) {
  struct Case {
    const char* name;
    std::string json;
    std::optional<std::string> comment;
    bool highlighted;
    std::optional<NoteSource> source;
    double timestamp;
  };
  // Left without braces so that each case can add its own members and close the object; the loop
  // then checks this id and text for all of them.
  const std::string idAndText = std::string(R"("id":")") + entryID + R"(","text":"Quote")";
  // For the optional members null means the same as absent, but an empty comment stays "" and does
  // not become absent. Unknown members are passed over at both levels: "pinned" in the entry,
  // "extra" in the source. A timestamp may be negative, have a fraction or carry an exponent, so
  // 7.5E2 reads as 750.
  const Case cases[] = {
      {"only the required members", "{" + idAndText + R"(,"timestamp":1.5})", std::nullopt, false, std::nullopt,
       1.5},
      {"highlight null reads as false", "{" + idAndText + R"(,"timestamp":1,"isHighlighted":null})", std::nullopt,
       false, std::nullopt, 1},
      {"comment null reads as absent", "{" + idAndText + R"(,"timestamp":1,"userComment":null})", std::nullopt,
       false, std::nullopt, 1},
      {"empty comment stays a comment", "{" + idAndText + R"(,"timestamp":1,"userComment":""})", "", false,
       std::nullopt, 1},
      {"source with only its name",
       "{" + idAndText + R"(,"timestamp":1,"isHighlighted":true,"source":{"appName":"Notes"}})", std::nullopt, true,
       NoteSource{"Notes", std::nullopt, std::nullopt}, 1},
      {"source null reads as absent", "{" + idAndText + R"(,"timestamp":1,"source":null})", std::nullopt, false,
       std::nullopt, 1},
      {"source with null optionals",
       "{" + idAndText + R"(,"timestamp":1,"source":{"appName":"Safari","bundleIdentifier":null,"url":null}})",
       std::nullopt, false, NoteSource{"Safari", std::nullopt, std::nullopt}, 1},
      {"full source and an unknown member",
       "{" + idAndText +
           R"(,"timestamp":-86400.25,"pinned":true,"userComment":"why","source":{"appName":"Safari",)"
           R"("bundleIdentifier":"com.apple.Safari","url":"https://example.org/a","extra":1}})",
       "why", false, NoteSource{"Safari", "com.apple.Safari", "https://example.org/a"}, -86400.25},
      {"timestamp zero is the reference date", "{" + idAndText + R"(,"timestamp":0})", std::nullopt, false,
       std::nullopt, 0},
      {"timestamp in exponent notation", "{" + idAndText + R"(,"timestamp":7.5E2})", std::nullopt, false,
       std::nullopt, 750},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = decodeText(c.json);
    // Ends the test at a failed decode, since the checks below reach into the entry.
    ASSERT_TRUE(entry.has_value()) << entry.error().description();
    EXPECT_EQ(entry->id.string(), entryID);
    EXPECT_EQ(entry->text, "Quote");
    EXPECT_EQ(entry->userComment, c.comment);
    EXPECT_EQ(entry->isHighlighted, c.highlighted);
    EXPECT_EQ(entry->source, c.source);
    EXPECT_EQ(entry->timestamp.secondsSinceReferenceDate, c.timestamp);
  }
}

TEST(NotebookEntryCoding, RefusesEntriesThatBreakTheRules) {
  struct Case {
    const char* name;
    std::string json;
    DecodeError::Kind kind;
  };
  const std::string id = std::string(R"("id":")") + entryID + R"(")";
  // The kinds tell four faults apart. A required member left out is keyNotFound, and one that is
  // null is valueNotFound. A value of the wrong JSON type is typeMismatch, also for the optional
  // members, which accept null but not a number. A value of the right type that cannot be used is
  // dataCorrupted: an id without its hyphens, or 1e400, which is beyond the largest double (about
  // 1.8e308).
  const Case cases[] = {
      {"missing id", R"({"text":"a","timestamp":1})", DecodeError::Kind::keyNotFound},
      {"id without hyphens", R"({"id":"5B0C7A523E1D4F7B9C8E2A6D4E1F0B11","text":"a","timestamp":1})",
       DecodeError::Kind::dataCorrupted},
      {"id as a number", R"({"id":5,"text":"a","timestamp":1})", DecodeError::Kind::typeMismatch},
      {"missing text", "{" + id + R"(,"timestamp":1})", DecodeError::Kind::keyNotFound},
      {"null text", "{" + id + R"(,"text":null,"timestamp":1})", DecodeError::Kind::valueNotFound},
      {"missing timestamp", "{" + id + R"(,"text":"a"})", DecodeError::Kind::keyNotFound},
      {"timestamp as a string", "{" + id + R"(,"text":"a","timestamp":"1"})", DecodeError::Kind::typeMismatch},
      {"timestamp too large for a double", "{" + id + R"(,"text":"a","timestamp":1e400})",
       DecodeError::Kind::dataCorrupted},
      {"highlight as a number", "{" + id + R"(,"text":"a","timestamp":1,"isHighlighted":1})",
       DecodeError::Kind::typeMismatch},
      {"comment as a number", "{" + id + R"(,"text":"a","timestamp":1,"userComment":2})",
       DecodeError::Kind::typeMismatch},
      {"source without its name", "{" + id + R"(,"text":"a","timestamp":1,"source":{"url":"x"}})",
       DecodeError::Kind::keyNotFound},
      {"source as a string", "{" + id + R"(,"text":"a","timestamp":1,"source":"Safari"})",
       DecodeError::Kind::typeMismatch},
      {"entry as an array", "[1]", DecodeError::Kind::typeMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entry = decodeText(c.json);
    ASSERT_FALSE(entry.has_value());
    EXPECT_EQ(entry.error().kind, c.kind) << entry.error().description();
  }
}

TEST(NotebookEntryCoding, WritesEveryMemberOnceAndLeavesAbsentOnesOut) {
  NotebookEntry entry{*Uuid::parse("5b0c7a52-3e1d-4f7b-9c8e-2a6d4e1f0b11"), "Quote", std::nullopt,
                      Date{795350400.125}, false, NoteSource{"Notes", std::nullopt, std::nullopt}};
  // Comparing the whole text fixes the order of the members as well as their values. The false
  // highlight is written out, while the missing comment, bundle identifier and address leave no
  // member at all, not even a null.
  EXPECT_EQ(encodedText(entry),
            std::string(R"({"id":")") + entryID +
                R"(","text":"Quote","timestamp":795350400.125,"isHighlighted":false,"source":{"appName":"Notes"}})");

  entry.userComment = "why";
  entry.isHighlighted = true;
  entry.source = NoteSource{"Safari", "com.apple.Safari", "https://example.org"};
  // Now every optional member is filled, so the round trip covers the ones the text above leaves
  // out.
  auto again = decodeText(encodedText(entry));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->id, entry.id);
  EXPECT_EQ(again->text, entry.text);
  EXPECT_EQ(again->userComment, entry.userComment);
  EXPECT_EQ(again->timestamp, entry.timestamp);
  EXPECT_TRUE(again->isHighlighted);
  EXPECT_EQ(again->source, entry.source);
}

TEST(NotebookEntryCoding, TimestampsKeepEveryBitThroughTheFile) {
  // Values that a writer with too few digits would change. 0.1 has no exact binary form, and near
  // 4.0e15 neighbouring doubles lie 0.5 apart, so losing the last half would land on another
  // number.
  for (double seconds : {0.1, -1234.000001, 795350400.1234567, 1e-300, -0.0, 4.0e15 + 0.5}) {
    SCOPED_TRACE(seconds);
    NotebookEntry entry{Uuid::random(), "t", std::nullopt, Date{seconds}, false, std::nullopt};
    auto back = decodeText(encodedText(entry));
    ASSERT_TRUE(back.has_value());
    // Exact equality on purpose: a tolerance would hide the very rounding this test looks for.
    EXPECT_EQ(back->timestamp.secondsSinceReferenceDate, seconds);
  }
}

TEST(NotebookEntryTimeLabel, TodayYesterdayAndOtherDays) {
  auto zone = *TimeZone::named("Europe/Berlin");
  auto calendar = Calendar::gregorian(zone);
  // Mid-afternoon, so that the table can hold times of the same day both before and after it.
  const Date now = *calendar.date(2026, 3, 14, 15, 30);
  struct Case {
    const char* name;
    Date timestamp;
    const char* locale;
    std::string label;
  };
  // The calendar day picks the form, not the hours in between. 23:59 on the 13th is under 16 hours
  // before now and reads "Yesterday", while 23:59 on the 14th is still to come and reads as a
  // time. Tomorrow gets a date like any other day. The locale shapes the date ("Mar 12", "12.
  // März") but leaves the word "Yesterday" as it is.
  const Case cases[] = {
      {"this morning", *calendar.date(2026, 3, 14, 9, 5), "en_US", "09:05"},
      {"first minute of today", *calendar.date(2026, 3, 14, 0, 0), "en_US", "00:00"},
      {"later today", *calendar.date(2026, 3, 14, 23, 59), "en_US", "23:59"},
      {"last minute of yesterday", *calendar.date(2026, 3, 13, 23, 59), "en_US", "Yesterday"},
      {"yesterday in another locale", *calendar.date(2026, 3, 13, 8, 0), "de_DE", "Yesterday"},
      {"two days ago", *calendar.date(2026, 3, 12, 12, 0), "en_US", "Mar 12"},
      {"two days ago in German", *calendar.date(2026, 3, 12, 12, 0), "de_DE", "12. M\xC3\xA4rz"},
      {"tomorrow", *calendar.date(2026, 3, 15, 8, 0), "en_US", "Mar 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookEntry entry{Uuid::random(), "t", std::nullopt, c.timestamp, false, std::nullopt};
    EXPECT_EQ(entry.timeLabel(now, calendar, Locale(c.locale)), c.label);
  }
}

TEST(NotebookEntryTimeLabel, DaysFollowTheCalendarsZone) {
  // 23:30 UTC on the 13th is already the 14th in Berlin.
  auto utc = Calendar::gregorian(TimeZone::utc());
  auto berlin = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
  const Date stamp = *utc.date(2026, 3, 13, 23, 30);
  // 10:00 in Berlin, so now falls on the 14th in both zones and the stamp alone changes its day.
  const Date now = *utc.date(2026, 3, 14, 9, 0);
  NotebookEntry entry{Uuid::random(), "t", std::nullopt, stamp, false, std::nullopt};
  EXPECT_EQ(entry.timeLabel(now, utc, Locale("en_US")), "Yesterday");
  // Berlin is one hour ahead of UTC in mid-March, so 23:30 becomes 00:30 on the day of now and the
  // label is a time.
  EXPECT_EQ(entry.timeLabel(now, berlin, Locale("en_US")), "00:30");
}

}  // namespace
}  // namespace wf
