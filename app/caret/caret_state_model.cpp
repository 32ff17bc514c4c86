#include "app/caret/caret_state_model.h"

#include <algorithm>

#include "app/meetings/next_meeting.h"
#include "platform/base/text.h"

namespace wf {

namespace {
constexpr double minimumExpiryDelay = 1e-6;
}  // namespace

std::string_view caseName(CaretState state) {
  switch (state) {
    case CaretState::idle:
      return "idle";
    case CaretState::working:
      return "working";
    case CaretState::paused:
      return "paused";
    case CaretState::listening:
      return "listening";
    case CaretState::meetingSoon:
      return "meetingSoon";
    case CaretState::saved:
      return "saved";
    case CaretState::oops:
      return "oops";
  }
  return "idle";
}

CaretStateModel::CaretStateModel(Services services) : services_(services) {
  meetingTimer_ =
      services_.mainQueue.scheduleRepeating(meetingRecheckPeriod, weakly(&CaretStateModel::updateCaretState));
  reduceMotionObserver_ =
      services_.workspace.onAccessibilityDisplayOptionsChanged(weakly(&CaretStateModel::updateCaretState));
}

CaretStateModel::~CaretStateModel() {
  lifetime_.end();
  expiry_.cancel();
  blinkTimer_.invalidate();
  meetingTimer_.invalidate();
  reduceMotionObserver_.reset();
}

std::function<void()> CaretStateModel::weakly(void (CaretStateModel::*action)()) {
  return lifetime_.guard([this, action] { (this->*action)(); });
}

std::string CaretStateModel::imageName() const {
  switch (state()) {
    case CaretState::idle:
      return "CaretIdle";
    case CaretState::working:
      return blink() ? "CaretWorkingB" : "CaretWorkingA";
    case CaretState::paused:
      return "CaretPaused";
    case CaretState::listening:
      return "CaretListening";
    case CaretState::meetingSoon:
      return "CaretMeetingSoon";
    case CaretState::saved:
      return "CaretSaved";
    case CaretState::oops:
      return "CaretOops";
  }
  return "CaretIdle";
}

void CaretStateModel::beginWork() {
  activeJobs_ += 1;
  lastWorkStart_ = services_.clock.now();
  updateCaretState();
}

void CaretStateModel::endWork() {
  activeJobs_ = std::max<std::int64_t>(activeJobs_ - 1, 0);
  updateCaretState();
}

void CaretStateModel::reportSave() {
  lastSave_ = services_.clock.now();
  updateCaretState();
}

void CaretStateModel::reportFailure() {
  lastFailure_ = services_.clock.now();
  updateCaretState();
}

void CaretStateModel::setPaused(bool paused) {
  isPaused_ = paused;
  updateCaretState();
}

void CaretStateModel::setListening(bool listening) {
  isListening_ = listening;
  updateCaretState();
}

void CaretStateModel::setMeetings(MeetingList meetings) {
  meetings_ = std::move(meetings);
  updateCaretState();
}

void CaretStateModel::setShowsNextMeeting(bool shows) {
  showsNextMeeting_ = shows;
  updateCaretState();
}

bool CaretStateModel::meetingStartsSoon(const std::vector<Meeting>& meetings, Date now) {
  return std::any_of(meetings.begin(), meetings.end(), [now](const Meeting& meeting) {
    return !meeting.isAllDay && meeting.start > now && meeting.start <= now.adding(meetingLead);
  });
}

void CaretStateModel::updateCaretState() {
  const Date t = services_.clock.now();
  const auto within = [t](const std::optional<Date>& since, double window) {
    return since && t < since->adding(window);
  };
  const bool failing = within(lastFailure_, failureWindow);
  const bool busy = activeJobs_ >= 1 || within(lastWorkStart_, workWindow);
  const bool justSaved = within(lastSave_, saveWindow);
  const bool soon = meetingStartsSoon(meetings(), t);

  CaretState next = CaretState::idle;
  if (isPaused_) {
    next = CaretState::paused;
  } else if (isListening_) {
    next = CaretState::listening;
  } else if (failing) {
    next = CaretState::oops;
  } else if (busy) {
    next = CaretState::working;
  } else if (justSaved) {
    next = CaretState::saved;
  } else if (soon) {
    next = CaretState::meetingSoon;
  }
  // Only real changes are published, so the menu-bar image is not rebuilt
  // for nothing.
  if (next != state()) state_.set(next);

  auto text = nextMeetingStatusText(showsNextMeeting_, meetings(), t);
  // Cut as the menu cuts a meeting's line: the tray's tooltip is one line.
  std::optional<std::string> title;
  if (text)
    if (auto next = nextUpcomingMeeting(meetings(), t)) title = lineText(*next->title);
  if (text != statusText()) statusText_.set(std::move(text));
  if (title != statusMeetingTitle()) statusMeetingTitle_.set(std::move(title));

  updateBlink();
  scheduleExpiry(t);
}

void CaretStateModel::updateBlink() {
  if (state() == CaretState::working && !services_.workspace.accessibilityDisplayShouldReduceMotion()) {
    if (!blinkTimer_.isValid()) {
      blinkTimer_ =
          services_.mainQueue.scheduleRepeating(blinkPeriod, lifetime_.guard([this] { blink_.set(!blink()); }));
    }
    return;
  }
  blinkTimer_.invalidate();
  if (blink()) blink_.set(false);
}

void CaretStateModel::scheduleExpiry(Date now) {
  expiry_.cancel();
  expiry_ = WorkItem();
  std::optional<Date> earliest;
  const auto consider = [&](const std::optional<Date>& since, double window) {
    if (!since) return;
    const Date deadline = since->adding(window);
    if (deadline > now && (!earliest || deadline < *earliest)) earliest = deadline;
  };
  consider(lastWorkStart_, workWindow);
  consider(lastSave_, saveWindow);
  consider(lastFailure_, failureWindow);
  if (!earliest) return;
  // At least a microsecond ahead: a clock that reads a rounding error short
  // of the deadline when the expiry runs then tries again just after it,
  // instead of again and again at the same instant.
  const double delay = std::max(earliest->timeIntervalSince(now), minimumExpiryDelay);
  expiry_ = services_.mainQueue.asyncAfter(delay, weakly(&CaretStateModel::updateCaretState));
}

}  // namespace wf
