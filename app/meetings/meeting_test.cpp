/*
 * Checks how calendar events become meetings: the mapping of fields, the key that tells duplicates
 * apart, the sharing of long texts within a series, the choice of the link to join and the order
 * of calendars. The mapping tests start from one plain event, change the details under test and
 * look at what meetingFromEvent makes of it. The series tests compare addresses as well as texts,
 * since equal texts alone would not show that a text is held once. The link rules run as one
 * parameterised test over a table of texts.
 */
#include "app/meetings/meeting.h"

#include <gtest/gtest.h>

#include "app/meetings/meeting_calendar.h"
#include "app/meetings/meeting_link.h"
#include "app/meetings/meeting_test_support.h"
#include "platform/base/crypto.h"

namespace wf {
namespace {

using test::at;
using test::london;

// Leaves location, notes, url, organizer and attendees unset, so a test that adds none of them
// sees how absent parts come out.
CalendarEvent event() {
  CalendarEvent e;
  CalendarEventDetails& details = e.details.edit();
  details.externalIdentifier = "ext-1";
  details.eventIdentifier = "evt-1";
  details.title = "Weekly sync";
  e.calendarIdentifier = "cal-1";
  e.calendarTitle = "Work";
  e.start = at(london(), 2025, 6, 12, 14, 5);
  e.end = at(london(), 2025, 6, 12, 14, 50);
  return e;
}

TEST(MeetingFromEvent, MapsEveryField) {
  auto e = event();
  CalendarEventDetails& details = e.details.edit();
  details.location = " Room 4 ";
  // The link ends before the final newline, while the description keeps the notes whole, newline
  // included.
  details.notes = "Join: https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0?context=%7b%7d\n";
  details.url = "https://example.com/event";
  details.organizer = CalendarParticipant{"Ann", "mailto:ann@example.com"};
  // Four attendees give three names: an empty name falls back to the address, "MAILTO:" is dropped
  // in capitals too, an address of another scheme stays whole, and the entry with neither name nor
  // address is left out.
  details.attendees = {{"Ann", "mailto:ann@example.com"}, {"", "MAILTO:bo@example.com"}, {std::nullopt, std::nullopt},
                       {std::nullopt, "https://example.com/room"}};
  e.isAllDay = false;

  const Meeting m = meetingFromEvent(e, london());
  EXPECT_EQ(m.uid, "ext-1");
  EXPECT_EQ(m.calendarID, "cal-1");
  EXPECT_EQ(m.calendarName, "Work");
  EXPECT_EQ(m.title, "Weekly sync");
  EXPECT_EQ(m.start, e.start);
  EXPECT_EQ(m.end, e.end);
  EXPECT_FALSE(m.isAllDay);
  // The location keeps its outer spaces; the title is the text that gets trimmed.
  EXPECT_EQ(m.location, " Room 4 ");
  EXPECT_EQ(m.meetingURL, "https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0?context=%7b%7d");
  EXPECT_EQ(m.description, *e.details->notes);
  EXPECT_EQ(m.organizer, "Ann");
  EXPECT_EQ(m.attendees, (std::vector<std::string>{"Ann", "bo@example.com", "https://example.com/room"}));
  EXPECT_EQ(m.date, "2025-06-12");
  EXPECT_EQ(m.dedupKey, "cal-1::" + sha256Hex("ext-1") + "::2025-06-12");
  EXPECT_EQ(m.dedupKeyText(), "cal-1::ext-1::2025-06-12");
  EXPECT_EQ(m.id(), m.dedupKey);
}

TEST(MeetingFromEvent, MissingPartsBecomeEmptyTexts) {
  CalendarEvent e = event();
  e.details.edit().externalIdentifier.reset();
  // Without an external identifier the event identifier serves as the uid; once both are gone the
  // uid is empty.
  EXPECT_EQ(meetingFromEvent(e, london()).uid, "evt-1");
  e.details.edit().eventIdentifier.reset();
  // A title of white space alone counts as no title, just like an absent one.
  e.details.edit().title = " \n ";
  const Meeting m = meetingFromEvent(e, london());
  EXPECT_EQ(m.uid, "");
  // The empty uid leaves its two separators side by side; the key still has its three parts.
  EXPECT_EQ(m.dedupKeyText(), "cal-1::::2025-06-12");
  EXPECT_EQ(m.dedupKey, "cal-1::" + sha256Hex("") + "::2025-06-12");
  EXPECT_EQ(m.title, "(no title)");
  EXPECT_EQ(m.location, "");
  EXPECT_EQ(m.description, "");
  EXPECT_EQ(m.meetingURL, "");
  EXPECT_EQ(m.organizer, "");
  EXPECT_TRUE(m.attendees->empty());
  e.details.edit().title.reset();
  EXPECT_EQ(meetingFromEvent(e, london()).title, "(no title)");
  e.details.edit().title = " Planning\t";
  EXPECT_EQ(meetingFromEvent(e, london()).title, "Planning");
}

TEST(MeetingFromEvent, TheDateKeyIsTheStartDayInTheZoneOfTheRead) {
  auto e = event();
  e.start = at(london(), 2025, 6, 12, 23, 30);
  EXPECT_EQ(meetingFromEvent(e, london()).dedupKeyText(), "cal-1::ext-1::2025-06-12");
  // 23:30 in London is 22:30 UTC in summer and 07:30 the next morning in Tokyo, so the same event
  // falls on the 13th there.
  EXPECT_EQ(meetingFromEvent(e, test::zone("Asia/Tokyo")).dedupKeyText(), "cal-1::ext-1::2025-06-13");
  EXPECT_EQ(meetingFromEvent(e, test::zone("Asia/Tokyo")).dedupKey, dedupKeyOf("cal-1", "ext-1", "2025-06-13"));
}

// A series repeating every minute for a day, with a megabyte of notes.
TEST(MeetingsFromEvents, TheMeetingsOfASeriesShareItsNotesAndAttendees) {
  auto first = event();
  CalendarEventDetails& details = first.details.edit();
  // The link stands after the megabyte of filler, so finding it takes a search through the whole
  // text.
  details.notes = std::string(1 << 20, 'x') + " https://zoom.us/j/42";
  details.attendees = {{"Ann", "mailto:ann@example.com"}, {std::nullopt, "mailto:bo@example.com"}};
  std::vector<CalendarEvent> series;
  for (int minute = 0; minute < 1440; ++minute) {
    // The copy shares its details with `first`, and nothing edits them afterwards; the address
    // checks below rest on this.
    CalendarEvent occurrence = first;
    occurrence.start = first.start.adding(60.0 * minute);
    occurrence.end = occurrence.start.adding(60);
    series.push_back(std::move(occurrence));
  }
  CalendarEvent other = event();
  other.details.edit().externalIdentifier = "ext-2";
  // An unrelated event goes between the first two occurrences, so sharing has to survive an
  // interruption of the series and must not leak into the stranger.
  series.insert(series.begin() + 1, other);

  const auto meetings = meetingsFromEvents(series, london());
  ASSERT_EQ(meetings.size(), series.size());
  // The first occurrence, the stranger, the occurrence right after it and the last one must equal
  // what mapping each event alone gives.
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}, series.size() - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(meetings[i], meetingFromEvent(series[i], london()));
  }
  // Equal addresses prove one shared text. The notes are compared with the event's own, as they
  // are taken over unchanged; the attendees with those of the first meeting, as the list of names
  // is made during the mapping.
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (i == 1) continue;
    ASSERT_EQ(&*meetings[i].description, &*first.details->notes) << i;
    ASSERT_EQ(&*meetings[i].attendees, &*meetings[0].attendees) << i;
    ASSERT_EQ(meetings[i].start, series[i].start) << i;
  }
  EXPECT_EQ(meetings[0].meetingURL, "https://zoom.us/j/42");
  EXPECT_EQ(*meetings[0].attendees, (std::vector<std::string>{"Ann", "bo@example.com"}));
  EXPECT_EQ(meetings[1].uid, "ext-2");
  EXPECT_EQ(*meetings[1].description, "");
}

// An invitation repeating every minute whose UID, SUMMARY and LOCATION are
// 200 KB each: its 2,016 meetings hold those texts once, where the
// calendar keeps them, and each holds of its own only what is short.
TEST(MeetingsFromEvents, ASeriesWithLongTextsHoldsThemOnce) {
  test::MinutelyInvitation invitation(test::LongField::all);
  invitation.details.organizer = CalendarParticipant{std::string(200 * 1024, 'o'), std::nullopt};
  invitation.details.notes = "https://zoom.us/j/1 " + std::string(200 * 1024, 'n');
  // The constructor has already built a series from its own notes and organizer, so the events are
  // built again once those have changed.
  invitation.events = test::minutelySeries(invitation.details, invitation.start, test::MinutelyInvitation::occurrences);
  const CalendarEventDetails& details = *invitation.events.front().details;

  const auto meetings = meetingsFromEvents(invitation.events, london());
  ASSERT_EQ(meetings.size(), 2016u);
  const Meeting& first = meetings.front();
  EXPECT_EQ(&*first.uid, &*details.externalIdentifier);
  EXPECT_EQ(&*first.title, &*details.title);
  EXPECT_EQ(&*first.location, &*details.location);
  EXPECT_EQ(&*first.description, &*details.notes);
  // Compared inside EXPECT_TRUE, a failure does not print two texts of 200 KB.
  EXPECT_TRUE(*first.organizer == std::string(200 * 1024, 'o'));
  EXPECT_EQ(*first.meetingURL, "https://zoom.us/j/1");
  std::size_t ownBytes = 0;
  // The organizer's name and the link are made from the details rather than taken over whole, so
  // sharing shows in each meeting pointing at the first one's.
  for (const Meeting& meeting : meetings) {
    ASSERT_EQ(&*meeting.uid, &*first.uid);
    ASSERT_EQ(&*meeting.title, &*first.title);
    ASSERT_EQ(&*meeting.location, &*first.location);
    ASSERT_EQ(&*meeting.meetingURL, &*first.meetingURL);
    ASSERT_EQ(&*meeting.description, &*first.description);
    ASSERT_EQ(&*meeting.organizer, &*first.organizer);
    ASSERT_EQ(&*meeting.attendees, &*first.attendees);
    ownBytes += meeting.calendarID.size() + meeting.calendarName.size() + meeting.date.size() + meeting.dedupKey.size();
  }
  // The key holds a digest of the uid, not the uid.
  EXPECT_EQ(first.dedupKey, "cal-1::" + sha256Hex(*first.uid) + "::2025-06-12");
  // The last of 2,016 occurrences starts 2,015 minutes after midnight, which is 09:35 on the 13th,
  // so its key carries the next day.
  EXPECT_EQ(meetings.back().dedupKey, "cal-1::" + sha256Hex(*first.uid) + "::2025-06-13");
  // Each meeting's own texts come to 102 bytes: 5 for "cal-1", 4 for "Work", 10 for the date and
  // 83 for the key, of which 64 are the digest. A key with the uid itself would exceed 200 KB.
  EXPECT_LE(ownBytes, meetings.size() * 128);
}

// Trimming makes a new text that is not the event's own, so the occurrences can share it only if
// the mapping keeps the first result for the later ones.
TEST(MeetingsFromEvents, ATitleThatIsTrimmedIsMadeOnceForTheSeries) {
  auto first = event();
  first.details.edit().title = "  Planning  ";
  const auto meetings = meetingsFromEvents(test::minutelySeries(*first.details, first.start, 3), london());
  EXPECT_EQ(*meetings[0].title, "Planning");
  EXPECT_EQ(&*meetings[2].title, &*meetings[0].title);
}

// The uid is composed before it is digested: "e" with a combining accent and the single accented
// letter give one key, and its digest is that of the composed form.
TEST(DedupKeyOf, TheUidCountsByItsCharactersNotTheirComposition) {
  EXPECT_EQ(dedupKeyOf("c", "cafe\u0301", "2025-06-12"), dedupKeyOf("c", "caf\u00e9", "2025-06-12"));
  EXPECT_EQ(dedupKeyOf("c", "caf\u00e9", "2025-06-12"), "c::" + sha256Hex("caf\u00e9") + "::2025-06-12");
  // Joined as they are, both would read "c::x::y::2025-06-12"; the digest of the uid keeps the two
  // apart.
  EXPECT_NE(dedupKeyOf("c::x", "y", "2025-06-12"), dedupKeyOf("c", "x::y", "2025-06-12"));
}

// A name is used exactly as given, spaces included. A missing or empty one gives way to the
// address, which loses "mailto:" in any letter case but keeps other schemes.
TEST(ParticipantName, NameElseAddressWithoutMailto) {
  struct Case {
    const char* name;
    CalendarParticipant participant;
    std::string expected;
  };
  const Case cases[] = {
      {"Name", {"Ann Lee", "mailto:ann@example.com"}, "Ann Lee"},
      {"NameNotTrimmed", {" Ann ", std::nullopt}, " Ann "},
      {"EmptyNameUsesAddress", {"", "mailto:ann@example.com"}, "ann@example.com"},
      {"PrefixInCapitals", {std::nullopt, "MailTo:bo@example.com"}, "bo@example.com"},
      {"OtherAddressAsItIs", {std::nullopt, "urn:uuid:1234"}, "urn:uuid:1234"},
      {"Nothing", {std::nullopt, std::nullopt}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(participantName(c.participant), c.expected);
  }
}

// The views point at string literals, which outlive the test run. `name` becomes part of the
// test's name, so it has to be unique and made of letters and digits.
struct LinkCase {
  const char* name;
  std::string_view location;
  std::string_view notes;
  std::string_view url;
  std::string_view expected;
};

class MeetingLinkTable : public testing::TestWithParam<LinkCase> {};

TEST_P(MeetingLinkTable, FindsTheLink) {
  const auto& c = GetParam();
  EXPECT_EQ(meetingLink(c.location, c.notes, c.url), c.expected);
}

// A service link in any of the three texts beats a plain web link. Service links are looked for in
// the location before the notes, and within one text Teams beats Zoom even when it stands later.
// Plain web links are taken from the notes first, then the location, then the url. A link ends at
// white space, a quote or an angle bracket, so a full stop or closing parenthesis after it stays;
// a Meet path ends sooner, "abc_def" giving "abc".
INSTANTIATE_TEST_SUITE_P(
    Services, MeetingLinkTable,
    testing::Values(
        LinkCase{"ZoomWithSubdomainAndPassword", "https://us02web.zoom.us/j/8712345678?pwd=AbC.dEf", "", "",
                 "https://us02web.zoom.us/j/8712345678?pwd=AbC.dEf"},
        LinkCase{"RoomThenTeamsInNotes", "Room 4, 2nd floor",
                 "Click https://teams.microsoft.com/l/meetup-join/19%3a1%40thread.v2/0 to join", "",
                 "https://teams.microsoft.com/l/meetup-join/19%3a1%40thread.v2/0"},
        LinkCase{"ZoomBeatsAnEarlierWebLink", "", "See https://example.com/doc then https://zoom.us/j/1", "",
                 "https://zoom.us/j/1"},
        LinkCase{"TeamsBeatsAnEarlierZoomInTheSameText", "",
                 "https://zoom.us/j/1 or https://teams.microsoft.com/l/meetup-join/abc", "",
                 "https://teams.microsoft.com/l/meetup-join/abc"},
        LinkCase{"ZoomInLocationBeatsTeamsInNotes", "https://zoom.us/j/2",
                 "https://teams.microsoft.com/l/meetup-join/abc", "", "https://zoom.us/j/2"},
        LinkCase{"StopsBeforeAngleBracket", "", "<https://meet.google.com/abc-defg-hij>", "",
                 "https://meet.google.com/abc-defg-hij"},
        LinkCase{"StopsBeforeQuote", "", "href=\"https://zoom.us/j/9\" x", "", "https://zoom.us/j/9"},
        LinkCase{"KeepsTrailingFullStop", "", "Join at https://zoom.us/j/9.", "", "https://zoom.us/j/9."},
        LinkCase{"KeepsClosingParenthesis", "", "(https://zoom.us/j/9)", "", "https://zoom.us/j/9)"},
        LinkCase{"MeetInCapitals", "HTTPS://MEET.GOOGLE.COM/ABC-DEFG-HIJ", "", "",
                 "HTTPS://MEET.GOOGLE.COM/ABC-DEFG-HIJ"},
        LinkCase{"MeetWithQuery", "", "https://meet.google.com/abc-defg-hij?authuser=1&hs=1 next", "",
                 "https://meet.google.com/abc-defg-hij?authuser=1&hs=1"},
        LinkCase{"MeetPathStopsAtOtherCharacters", "", "https://meet.google.com/abc_def", "",
                 "https://meet.google.com/abc"},
        LinkCase{"WebexJoin", "", "https://company.webex.com/join/someone", "",
                 "https://company.webex.com/join/someone"},
        LinkCase{"WebexOtherPathIsOnlyAWebLink", "", "https://company.webex.com/other/x", "",
                 "https://company.webex.com/other/x"},
        LinkCase{"ZoomNeedsHttps", "", "http://zoom.us/j/1 and more", "", "http://zoom.us/j/1"},
        LinkCase{"PlainHttpThroughTheGenericRule", "", "Agenda: http://intranet/page", "", "http://intranet/page"},
        LinkCase{"GenericPrefersNotesOverLocation", "https://example.com/room", "https://example.com/notes", "",
                 "https://example.com/notes"},
        LinkCase{"GenericFallsBackToLocationThenUrl", "Room https://example.com/room", "", "https://example.com/e",
                 "https://example.com/room"},
        LinkCase{"EventUrlHoldsTheServiceLink", "", "https://example.com/x", "https://zoom.us/j/5",
                 "https://zoom.us/j/5"},
        LinkCase{"NothingFound", "Room 4", "No link here", "", ""},
        LinkCase{"StopsAtAnyWhiteSpace", "", "https://zoom.us/j/5\u00a0next", "", "https://zoom.us/j/5"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(CalendarSortsBefore, ByAccountThenTitleInPlainStringOrder) {
  std::vector<MeetingCalendar> calendars = {
      {"1", "Home", "B"}, {"2", "apple", "A"}, {"3", "Zeta", "A"}, {"4", "Work", ""}, {"5", "Caf\u00e9", "A"},
  };
  std::stable_sort(calendars.begin(), calendars.end(), calendarSortsBefore);
  std::vector<std::string> ids;
  for (const auto& c : calendars) ids.push_back(c.id);
  // The calendar without an account comes first, then account "A", then "B". Within "A" capitals
  // go before small letters, so "Zeta" precedes "apple".
  EXPECT_EQ(ids, (std::vector<std::string>{"4", "5", "3", "2", "1"}));
  EXPECT_FALSE(calendarSortsBefore({"x", "T", "S"}, {"y", "T", "S"}));
  // Calendars that match in account and title must not sort before one another, as stable_sort
  // requires, and the identifier does not break the tie. Comparing raw bytes would return true
  // here, because a plain "e" is lower than the first byte of the accented letter.
  EXPECT_FALSE(calendarSortsBefore({"x", "Cafe\u0301", "S"}, {"y", "Caf\u00e9", "S"}));
}

}  // namespace
}  // namespace wf
