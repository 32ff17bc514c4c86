#include "app/caret/caret_state_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/text.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

// A wall clock of whole seconds, so report times and deadlines add up exactly.
constexpr Date startDate{770'000'000};

Meeting timedMeeting(Date start, double lasts = 1800, bool allDay = false) {
  Meeting m;
  m.uid = "uid";
  m.calendarID = "cal";
  m.title = "Sync";
  m.start = start;
  m.end = start.adding(lasts);
  m.isAllDay = allDay;
  m.date = "2025-05-25";
  m.dedupKey = "cal::uid::2025-05-25";
  return m;
}

class CaretStateModelTest : public ::testing::Test {
 protected:
  CaretStateModelTest() {
    model = std::make_unique<CaretStateModel>(CaretStateModel::Services{scheduler, scheduler, workspace});
    stateSubscription = model->observeState([this](const CaretState& s) { states.push_back(s); });
  }

  Date now() const { return scheduler.now(); }

  ManualScheduler scheduler{startDate};
  FakeWorkspace workspace;
  std::unique_ptr<CaretStateModel> model;
  std::vector<CaretState> states;
  Subscription stateSubscription;
};

TEST_F(CaretStateModelTest, StartsIdleWithTheMeetingRecheckAndNoEvaluation) {
  EXPECT_EQ(model->state(), CaretState::idle);
  EXPECT_FALSE(model->blink());
  EXPECT_EQ(model->statusText(), std::nullopt);
  EXPECT_EQ(model->imageName(), "CaretIdle");
  EXPECT_EQ(model->activeJobs(), 0);
  EXPECT_EQ(scheduler.timerCount(), 1u);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_TRUE(workspace.hasDisplayOptionsObservers());
}

TEST_F(CaretStateModelTest, ASaveShowsForOneSecondAndEndsByItself) {
  model->reportSave();
  EXPECT_EQ(model->state(), CaretState::saved);
  EXPECT_EQ(model->imageName(), "CaretSaved");
  scheduler.advance(0.999);
  EXPECT_EQ(model->state(), CaretState::saved);
  // The expiry, not the 30 s re-check, brings the face back.
  scheduler.advance(0.001);
  EXPECT_EQ(model->state(), CaretState::idle);
  EXPECT_EQ(states, (std::vector{CaretState::idle, CaretState::saved, CaretState::idle}));
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CaretStateModelTest, AFailureDuringWorkShowsOopsThenWorkingUntilTheWorkEnds) {
  model->beginWork();
  model->beginWork();
  EXPECT_EQ(model->state(), CaretState::working);
  model->reportFailure();
  EXPECT_EQ(model->state(), CaretState::oops);
  scheduler.advance(1.999);
  EXPECT_EQ(model->state(), CaretState::oops);
  scheduler.advance(0.001);
  EXPECT_EQ(model->state(), CaretState::working);
  scheduler.advance(10);
  EXPECT_EQ(model->state(), CaretState::working);
  model->endWork();
  EXPECT_EQ(model->state(), CaretState::working);
  model->endWork();
  EXPECT_EQ(model->state(), CaretState::idle);
}

TEST_F(CaretStateModelTest, BriefWorkStillShowsWorkingForItsWindow) {
  model->beginWork();
  scheduler.advance(0.004);
  model->endWork();
  EXPECT_EQ(model->state(), CaretState::working);
  scheduler.advance(1.05);
  EXPECT_EQ(model->state(), CaretState::working);
  scheduler.advance(0.006);
  EXPECT_EQ(model->state(), CaretState::idle);
}

TEST_F(CaretStateModelTest, StepsDownThroughEachDeadlineFromOneSetOfReports) {
  model->reportSave();
  model->beginWork();
  model->endWork();
  model->reportFailure();
  std::vector<std::pair<double, CaretState>> seen;
  auto sub =
      model->observeState([&](const CaretState& s) { seen.emplace_back(now().timeIntervalSince(startDate), s); });
  scheduler.advance(5);
  EXPECT_EQ(seen, (std::vector<std::pair<double, CaretState>>{
                      {0, CaretState::oops}, {2.0, CaretState::idle}}));
  // Working (1.06 s) and saved (1.0 s) had ended under the longer failure.
}

TEST_F(CaretStateModelTest, ActiveJobsNeverGoBelowZero) {
  model->beginWork();
  model->endWork();
  model->endWork();
  EXPECT_EQ(model->activeJobs(), 0);
  model->beginWork();
  EXPECT_EQ(model->activeJobs(), 1);
}

TEST_F(CaretStateModelTest, PriorityOfFaces) {
  struct Case {
    const char* name;
    bool paused, listening, failing, busy, saved, soon;
    CaretState expected;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false, false, false, CaretState::idle},
      {"meeting soon", false, false, false, false, false, true, CaretState::meetingSoon},
      {"saved beats meeting soon", false, false, false, false, true, true, CaretState::saved},
      {"working beats saved", false, false, false, true, true, true, CaretState::working},
      {"oops beats working", false, false, true, true, true, true, CaretState::oops},
      {"listening beats oops, working and saved", false, true, true, true, true, false, CaretState::listening},
      {"paused beats listening", true, true, true, true, true, true, CaretState::paused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualScheduler clock{startDate};
    FakeWorkspace desktop;
    CaretStateModel m({clock, clock, desktop});
    if (c.soon) m.setMeetings({timedMeeting(startDate.adding(600))});
    if (c.saved) m.reportSave();
    if (c.busy) m.beginWork();
    if (c.failing) m.reportFailure();
    m.setListening(c.listening);
    m.setPaused(c.paused);
    EXPECT_EQ(m.state(), c.expected);
  }
}

TEST_F(CaretStateModelTest, PausedHidesAFailureUntilSwitchedOnWithinItsWindow) {
  model->setPaused(true);
  model->reportFailure();
  EXPECT_EQ(model->state(), CaretState::paused);
  EXPECT_EQ(model->imageName(), "CaretPaused");
  scheduler.advance(1.5);
  model->setPaused(false);
  EXPECT_EQ(model->state(), CaretState::oops);
  scheduler.advance(0.5);
  EXPECT_EQ(model->state(), CaretState::idle);
}

TEST_F(CaretStateModelTest, MeetingStartsSoonWindow) {
  const Date t = startDate;
  struct Case {
    const char* name;
    Meeting meeting;
    bool expected;
  };
  const Case cases[] = {
      {"exactly 900 s ahead", timedMeeting(t.adding(900)), true},
      {"901 s ahead", timedMeeting(t.adding(901)), false},
      {"one second ahead", timedMeeting(t.adding(1)), true},
      {"starting now", timedMeeting(t), false},
      {"already started", timedMeeting(t.adding(-60)), false},
      {"all-day", timedMeeting(t.adding(300), 86400, true), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CaretStateModel::meetingStartsSoon({c.meeting}, t), c.expected);
  }
}

TEST_F(CaretStateModelTest, TheThirtySecondRecheckNoticesAComingMeeting) {
  model->setMeetings({timedMeeting(startDate.adding(930))});
  EXPECT_EQ(model->state(), CaretState::idle);
  scheduler.advance(29);
  EXPECT_EQ(model->state(), CaretState::idle);
  scheduler.advance(1);
  EXPECT_EQ(model->state(), CaretState::meetingSoon);
  EXPECT_EQ(model->imageName(), "CaretMeetingSoon");
  // Once it has started the face rests again.
  scheduler.advance(900);
  EXPECT_EQ(model->state(), CaretState::idle);
}

TEST_F(CaretStateModelTest, StatusTextFollowsTheNextMeetingAndPublishesOnlyChanges) {
  std::vector<std::optional<std::string>> texts;
  auto sub = model->observeStatusText([&](const std::optional<std::string>& t) { texts.push_back(t); });
  model->setMeetings({timedMeeting(startDate.adding(720))});
  EXPECT_EQ(model->statusText(), std::nullopt);
  model->setShowsNextMeeting(true);
  EXPECT_EQ(model->statusText(), "12m");
  scheduler.advance(30);  // 690 s: still 12 minutes rounded up
  scheduler.advance(30);  // 660 s
  EXPECT_EQ(model->statusText(), "11m");
  scheduler.advance(660);
  EXPECT_EQ(model->statusText(), "now");
  EXPECT_EQ(model->statusMeetingTitle(), timedMeeting(startDate.adding(720)).title);
  model->setShowsNextMeeting(false);
  EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{std::nullopt, "12m", "11m", "10m", "9m", "8m", "7m",
                                                            "6m", "5m", "4m", "3m", "2m", "1m", "now",
                                                            std::nullopt}));
  EXPECT_EQ(model->statusMeetingTitle(), std::nullopt);
}

// The tray's tooltip names the meeting the minutes count down to: the
// title follows the next meeting, also when another takes its place at the
// same minute.
TEST_F(CaretStateModelTest, TheStatusTextsMeetingTitleFollowsTheNextMeeting) {
  Meeting standup = timedMeeting(startDate.adding(720));
  standup.title = "Standup";
  Meeting review = timedMeeting(startDate.adding(700));
  review.title = "Design review";
  model->setShowsNextMeeting(true);
  model->setMeetings({standup});
  EXPECT_EQ(model->statusText(), "12m");
  EXPECT_EQ(model->statusMeetingTitle(), "Standup");
  int changes = 0;
  auto sub = model->onWillChange([&] { ++changes; });
  model->setMeetings({standup, review});
  EXPECT_EQ(model->statusText(), "12m");
  EXPECT_EQ(model->statusMeetingTitle(), "Design review");
  EXPECT_GE(changes, 1);
  model->setMeetings({});
  EXPECT_EQ(model->statusMeetingTitle(), std::nullopt);
}

// A title of 200 KB reaches the tooltip as one line shows it, as the
// menu's card shows it.
TEST_F(CaretStateModelTest, TheStatusTextsMeetingTitleIsWhatALineShows) {
  std::string title;
  while (title.size() < 200 * 1024) title += "Quarterly planning review ";
  Meeting planning = timedMeeting(startDate.adding(720));
  planning.title = title;
  model->setShowsNextMeeting(true);
  model->setMeetings({planning});
  ASSERT_TRUE(model->statusMeetingTitle());
  EXPECT_TRUE(*model->statusMeetingTitle() == lineText(title));
  EXPECT_LT(model->statusMeetingTitle()->size(), linePrefixBytes + 4);
  EXPECT_TRUE(model->statusMeetingTitle()->ends_with("\u2026"));
}

TEST_F(CaretStateModelTest, StateIsPublishedOnlyWhenItChanges) {
  model->setPaused(true);
  model->setPaused(true);
  model->reportSave();
  model->setShowsNextMeeting(false);
  EXPECT_EQ(states, (std::vector{CaretState::idle, CaretState::paused}));
}

TEST_F(CaretStateModelTest, TheWorkingFaceBlinks) {
  std::vector<std::string> images;
  model->beginWork();
  for (int i = 0; i < 4; ++i) {
    images.push_back(model->imageName());
    scheduler.advance(CaretStateModel::blinkPeriod);
  }
  EXPECT_EQ(images, (std::vector<std::string>{"CaretWorkingA", "CaretWorkingB", "CaretWorkingA", "CaretWorkingB"}));
  // More reports keep the one running timer.
  model->beginWork();
  EXPECT_EQ(scheduler.timerCount(), 2u);
  model->endWork();
  model->endWork();
  scheduler.advance(2);
  EXPECT_EQ(model->state(), CaretState::idle);
  EXPECT_FALSE(model->blink());
  EXPECT_EQ(scheduler.timerCount(), 1u);
}

TEST_F(CaretStateModelTest, ReduceMotionStopsTheBlinkAtOnce) {
  model->beginWork();
  scheduler.advance(CaretStateModel::blinkPeriod);
  ASSERT_TRUE(model->blink());
  workspace.simulateReduceMotion(true);
  EXPECT_FALSE(model->blink());
  EXPECT_EQ(scheduler.timerCount(), 1u);
  scheduler.advance(5);
  EXPECT_EQ(model->imageName(), "CaretWorkingA");
  workspace.simulateReduceMotion(false);
  scheduler.advance(CaretStateModel::blinkPeriod);
  EXPECT_EQ(model->imageName(), "CaretWorkingB");
}

TEST_F(CaretStateModelTest, NoBlinkWhenReduceMotionIsOnFromTheStart) {
  workspace.simulateReduceMotion(true);
  model->beginWork();
  scheduler.advance(3);
  EXPECT_EQ(model->state(), CaretState::working);
  EXPECT_FALSE(model->blink());
  EXPECT_EQ(scheduler.timerCount(), 1u);
}

TEST_F(CaretStateModelTest, ReleaseStopsTimersExpiryAndObserver) {
  model->beginWork();
  model->reportSave();
  stateSubscription.reset();
  model.reset();
  EXPECT_EQ(scheduler.timerCount(), 0u);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  EXPECT_FALSE(workspace.hasDisplayOptionsObservers());
  scheduler.advance(60);
}

}  // namespace
}  // namespace wf
