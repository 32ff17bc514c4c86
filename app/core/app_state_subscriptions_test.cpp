// The reactions AppState wires between its stores: change relays, the
// meetings fetch after settings changes, calendar changes and the day
// change, and what Caret and the menu learn.
#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"

namespace wf {
namespace {

using test::AppStateHarness;

// Call before build(): the state fetches at creation, and the meetings from meetingAt belong to
// the "work" calendar added here.
void grantCalendar(AppStateHarness& h) {
  h.calendar.setAuthorization(CalendarAuthorization::fullAccess);
  h.calendar.addCalendar({"work", "Work", "Office"});
}

// Both identifiers are made from the title, so two meetings in one test need different titles.
// They also have to be set before the title is moved into the event. The meeting lasts 1800
// seconds, half an hour.
CalendarEvent meetingAt(Date start, std::string title) {
  CalendarEvent event;
  event.details.edit().externalIdentifier = title + "-uid";
  event.details.edit().eventIdentifier = title + "-id";
  event.calendarIdentifier = "work";
  event.calendarTitle = "Work";
  event.details.edit().title = std::move(title);
  event.start = start;
  event.end = start.adding(1800);
  return event;
}

TEST(AppStateSubscriptions, MeetingsSettingsChangedInABurstFetchOnceAfterTheLast) {
  AppStateHarness h;
  grantCalendar(h);
  AppState& state = h.build();
  const std::size_t atCreation = h.calendar.eventQueries().size();
  EXPECT_EQ(atCreation, 1u);

  // Five changes within 200 ms: at 0, 0.05, 0.1, 0.15 and 0.2 s.
  for (int i = 0; i < 5; ++i) {
    if (i > 0) h.scheduler.advance(0.05);
    // Alternates 2, 1, 2, 1, 2, so each write after the first differs from the one before and
    // counts as a change.
    state.meetingsSettings().daysAhead.set(i % 2 ? 1 : 2);
  }
  // Nothing is fetched before 0.7 s, 500 ms after the last change.
  h.scheduler.advance(0.49);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation);
  // The last change was at 0.2 s; 0.49 s later the clock stood at 0.69 s, and this step brings it
  // to 0.7 s.
  h.scheduler.advance(0.01);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 1);
  // A long wait shows that the four earlier changes left no fetch of their own pending.
  h.scheduler.advance(5);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 1);
}

TEST(AppStateSubscriptions, CalendarChangesAndANewDayFetchTheMeetingsAgain) {
  AppStateHarness h;
  grantCalendar(h);
  h.build();
  const std::size_t atCreation = h.calendar.eventQueries().size();

  h.calendar.notifyStoreChanged();
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation);  // on a later turn
  h.scheduler.runUntilIdle();
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 1);

  // From 09:00 UTC to the next midnight.
  h.scheduler.advance(15 * 3600 - 1);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 1);
  h.scheduler.advance(1);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 2);
  // And the day after.
  h.scheduler.advance(24 * 3600);
  EXPECT_EQ(h.calendar.eventQueries().size(), atCreation + 3);
}

TEST(AppStateSubscriptions, CaretAndTheMenuLearnTheMeetings) {
  AppStateHarness h;
  grantCalendar(h);
  // Starts 600 seconds after the harness clock, which is where the status text "10m" below comes
  // from.
  h.calendar.addEvent(meetingAt(test::harnessStart.adding(600), "Standup"));
  h.defaults.setBoolean("showsNextMeetingInMenuBar", true);
  AppState& state = h.build();

  ASSERT_EQ(state.caret().meetings().size(), 1u);
  EXPECT_EQ(state.menuSectionStore().meetings().size(), 1u);
  // The store's own list, not copies of it; so is the bridge's.
  EXPECT_EQ(&state.caret().meetings(), &state.meetingsStore().meetings());
  EXPECT_EQ(&state.menuSectionStore().meetings(), &state.meetingsStore().meetings());
  const MeetingList refreshed = state.refreshedMeetings();
  EXPECT_EQ(&*refreshed, &state.meetingsStore().meetings());
  EXPECT_EQ(&state.caret().meetings(), &*refreshed);
  EXPECT_TRUE(state.caret().showsNextMeeting());
  EXPECT_EQ(state.caret().state(), CaretState::meetingSoon);
  EXPECT_EQ(state.caret().statusText(), "10m");

  // With the setting off the status text is gone, although the meeting is still ten minutes away.
  state.showsNextMeetingInMenuBar.set(false);
  EXPECT_FALSE(state.caret().showsNextMeeting());
  EXPECT_EQ(state.caret().statusText(), std::nullopt);
}

TEST(AppStateSubscriptions, TheSwitchPausesCaret) {
  AppStateHarness h;
  AppState& state = h.build();
  EXPECT_FALSE(state.caret().isPaused());
  state.isActive.set(false);
  EXPECT_TRUE(state.caret().isPaused());
  state.isActive.set(true);
  EXPECT_FALSE(state.caret().isPaused());
}

// Each step changes a different store or setting and must raise willChange exactly once. The
// counts add up, so a change relayed twice fails at its own step.
TEST(AppStateSubscriptions, StoreChangesAreRelayed) {
  AppStateHarness h;
  AppState& state = h.build();
  int changes = 0;
  auto token = state.willChange.connect([&] { ++changes; });

  ASSERT_TRUE(state.notebookStore().addEntry("A note", std::nullopt, false, std::nullopt));
  EXPECT_EQ(changes, 1);
  state.menuSectionStore().toggleCollapsed("meetings");
  EXPECT_EQ(changes, 2);
  state.terminalSchemes().problem.set("Something");
  EXPECT_EQ(changes, 3);
  state.meetingsStore().setNotedKeys({"x"});
  EXPECT_EQ(changes, 4);
  state.promptsStore().setFolders({});
  EXPECT_EQ(changes, 5);
  state.showsCaretMessages.set(false);
  EXPECT_EQ(changes, 6);
}

TEST(AppStateSubscriptions, ANewTerminalMappingReachesTheWidgetOnALaterTurn) {
  AppStateHarness h;
  h.defaults.setBoolean("caretColour.matchesTerminal.v1", true);
  AppState& state = h.build();
  // The setting is on but there is no terminal scheme yet, so even after the queue has run no
  // tones are mirrored.
  h.scheduler.runUntilIdle();
  EXPECT_FALSE(h.sharedDefaults.object("caretColour.terminalTones.v1"));

  state.terminalSchemes().scheme.set(
      TerminalScheme{"Nord", {{4, 0x81A1C1}, {5, 0xB48EAD}}, 0x2E3440, 0xD8DEE9});
  // Setting the scheme doesn't write the mirror within the call; the tones arrive once the
  // scheduler has run.
  EXPECT_FALSE(h.sharedDefaults.object("caretColour.terminalTones.v1"));
  h.scheduler.runUntilIdle();
  EXPECT_EQ(CaretColour::Tones::load(h.sharedDefaults), state.terminalSchemes().mapping.value()->tones);
}

}  // namespace
}  // namespace wf
