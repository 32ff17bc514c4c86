// Today's meetings from the desktop's calendars in the menu, a meeting note
// written for one of them, and a change made by another program reaching
// the menu: Evolution Data Server on a private session bus, the real
// meetings store and menu section, no views.
#include <gtest/gtest.h>

#include "app/meetings/meeting_note_folder.h"
#include "app/meetings/meeting_note_ref.h"
#include "app/meetings/meeting_template.h"
#include "platform/posix/posix_process_runner.h"
#include "tests/e2e/calendar/meetings_road.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::EdsTestSession;

std::vector<std::string> rows(const MeetingsSectionProvider& menu) {
  std::vector<std::string> out;
  for (const auto& item : menu.items()) {
    out.push_back(item.title + " | " + item.detail + (item.symbolName ? " | " + *item.symbolName : ""));
  }
  return out;
}

void seed(const EdsTestSession& session) {
  session.addAccount("acme", "Acme");
  session.addCalendar("work", "Work", "acme", EdsTestSession::fixture("work.ics"));
  // Home is the user's own .ics file, added as a calendar on this computer.
  session.addIcsFileCalendar("home", "Home", EdsTestSession::fixture("home.ics"));
}

TEST(MeetingsFromTheDesktopsCalendars, TodayInTheMenuAndANoteForOne) {
  test::MeetingsRoad road;
  seed(road.session);
  road.start();
  ASSERT_TRUE(road.pumpUntil([&] { return road.meetings->meetings().size() == 3; }));
  EXPECT_EQ(road.meetings->access(), CalendarAccess::granted);

  // The calendars, by account and title, with the service's own.
  std::vector<std::string> calendars;
  for (const auto& c : road.meetings->calendars()) calendars.push_back(c.source + " / " + c.title);
  EXPECT_EQ(calendars, (std::vector<std::string>{"Acme / Work", "Contacts / Birthdays & Anniversaries",
                                                 "On This Computer / Home", "On This Computer / Personal"}));

  // 09:00: the dentist is next, the planning call later, the bins all day.
  EXPECT_EQ(rows(road.menu()), (std::vector<std::string>{"Dentist | 09:30 \u00B7 in 30 min",
                                                         "Quarterly planning | 16:00", "Bin day | All day"}));
  EXPECT_EQ(road.menu().emptyTodayText(), std::nullopt);

  // The note for the planning call, as opening it from the menu writes it.
  const auto meeting = road.meetings->meetingForKey(dedupKeyOf("work", "planning@example.com", "2025-03-11"));
  ASSERT_TRUE(meeting);
  EXPECT_EQ(meeting->meetingURL, "https://acme.zoom.us/j/123456789?pwd=abc");
  EXPECT_EQ(meeting->organizer, "Ada Lovelace");
  EXPECT_EQ(meeting->attendees, (std::vector<std::string>{"Grace Hopper", "linus@example.com", "Room 4"}));

  test::TempDir notes;
  const auto tags = road.settings.tagList();
  const auto content = renderMeetingTemplate(*road.settings.templateText, *meeting, tags, test::berlin());
  const auto title = renderMeetingTemplate(*road.settings.titlePattern, *meeting, tags, test::berlin());
  auto folder = MeetingNoteFolder::open(notes.path());
  ASSERT_TRUE(folder.has_value());
  auto outcome = folder->openOrCreateNote(*meeting->uid, meeting->date,
                                          meetingTemplateValue("start", "HH:mm", *meeting, tags, test::berlin()),
                                          *meeting->title, sanitizedNoteName(title), content);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->kind, MeetingNoteFolder::Outcome::Kind::created);
  EXPECT_EQ(outcome->url, notes.path() + "/2025-03-11 - Quarterly planning.md");
  const auto written = test::readFile(outcome->url);
  EXPECT_NE(written.find("meeting_uid: planning@example.com\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Grace Hopper"), std::string::npos) << written;

  // The menu marks the meeting that has a note.
  auto refs = folder->listMeetingNotes(MeetingNoteFolder::listingDepth);
  ASSERT_TRUE(refs.has_value());
  road.meetings->setNotedKeys(
      notedMeetingKeys(road.meetings->meetings(), *refs, *road.settings.titlePattern, tags, test::berlin()));
  EXPECT_EQ(rows(road.menu())[1], "Quarterly planning | 16:00 | doc.text");
}

TEST(MeetingsFromTheDesktopsCalendars, AChangeByAnotherProgramReachesTheMenu) {
  test::MeetingsRoad road;
  seed(road.session);
  road.start();
  ASSERT_TRUE(road.pumpUntil([&] { return road.meetings->meetings().size() == 3; }));

  test::TempDir dir;
  const auto file = dir.write("new.ics",
                              "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:retro@example.com\n"
                              "DTSTAMP:20250102T000000Z\nDTSTART;TZID=Europe/Berlin:20250311T113000\n"
                              "DTEND;TZID=Europe/Berlin:20250311T120000\nSUMMARY:Retro\n"
                              "LOCATION:https://meet.google.com/abc-defg-hij\nEND:VEVENT\nEND:VCALENDAR\n");
  auto written = PosixProcessRunner().runCapturingOutput(WF_EDS_EVENT_WRITER, {"work", file});
  ASSERT_TRUE(written.has_value() && written->status.succeeded());

  ASSERT_TRUE(road.pumpUntil([&] { return road.meetings->meetings().size() == 4; }));
  EXPECT_EQ(rows(road.menu()), (std::vector<std::string>{"Dentist | 09:30 \u00B7 in 30 min", "Retro | 11:30",
                                                         "Quarterly planning | 16:00", "Bin day | All day"}));
  EXPECT_EQ(road.meetings->meetingForKey(dedupKeyOf("work", "retro@example.com", "2025-03-11"))->meetingURL,
            "https://meet.google.com/abc-defg-hij");
}

}  // namespace
}  // namespace wf
