#pragma once
// Caret's state: the application core reports what happens (work under way,
// a save, a failure, the Vetch key switched off, dictation listening, the
// coming meetings) and the model turns those facts into one face, a blink
// for the working face and the minutes to the next meeting. Short-lived
// faces end by themselves: the model schedules its own re-evaluation at the
// next deadline, and a 30 s timer notices meetings that come close.
//
// Main thread only. The application core makes exactly one model and is its
// only writer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/caret/caret_state.h"
#include "app/meetings/meeting.h"
#include "platform/base/date.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/workspace.h"

namespace wf {

class CaretStateModel {
 public:
  struct Services {
    MainQueue& mainQueue;
    // Every time the model and its reporters use comes from here.
    const Clock& clock;
    // The reduce-motion setting and its change notification.
    Workspace& workspace;
  };

  // How long each short-lived face lasts after its report, in seconds.
  static constexpr double failureWindow = 2.0;
  static constexpr double workWindow = 1.06;
  static constexpr double saveWindow = 1.0;
  // A meeting this close to its start shows the meeting-soon face.
  static constexpr double meetingLead = 900;
  static constexpr double blinkPeriod = 0.53;
  static constexpr double meetingRecheckPeriod = 30.0;

  // Starts the 30 s re-check and observes the reduce-motion setting; does
  // not evaluate the state (the owner's first reports do).
  explicit CaretStateModel(Services services);
  ~CaretStateModel();
  CaretStateModel(const CaretStateModel&) = delete;
  CaretStateModel& operator=(const CaretStateModel&) = delete;

  // ---- Published ----
  CaretState state() const { return *state_; }
  bool blink() const { return *blink_; }
  const std::optional<std::string>& statusText() const { return *statusText_; }
  // The title of the meeting the status text counts down to, as one line
  // shows it (lineText); none without a status text.
  const std::optional<std::string>& statusMeetingTitle() const { return *statusMeetingTitle_; }
  Subscription observeState(std::function<void(const CaretState&)> handler) {
    return state_.subscribe(std::move(handler));
  }
  Subscription observeBlink(std::function<void(const bool&)> handler) { return blink_.subscribe(std::move(handler)); }
  Subscription observeStatusText(std::function<void(const std::optional<std::string>&)> handler) {
    return statusText_.subscribe(std::move(handler));
  }
  // Fires before any published field changes.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // The menu-bar image of the current face ("CaretIdle", "CaretWorkingA" or
  // "CaretWorkingB" by the blink, ...).
  std::string imageName() const;

  // ---- Reports: each updates the input, then the state ----
  // A piece of work begins / ends. Ends never take the count below zero.
  void beginWork();
  void endWork();
  void reportSave();
  void reportFailure();
  // The inverse of the core's active switch.
  void setPaused(bool paused);
  void setListening(bool listening);
  void setMeetings(MeetingList meetings);
  void setShowsNextMeeting(bool shows);

  // ---- Inputs as reported ----
  bool isPaused() const { return isPaused_; }
  bool isListening() const { return isListening_; }
  const std::vector<Meeting>& meetings() const { return *meetings_; }
  bool showsNextMeeting() const { return showsNextMeeting_; }
  std::int64_t activeJobs() const { return activeJobs_; }
  std::optional<Date> lastWorkStart() const { return lastWorkStart_; }
  std::optional<Date> lastSave() const { return lastSave_; }
  std::optional<Date> lastFailure() const { return lastFailure_; }

  // Re-evaluates the face, the status text, the blink and the next expiry
  // from the inputs at the clock's current time.
  void updateCaretState();

  // A timed meeting starts after `now` and no later than 15 minutes later.
  static bool meetingStartsSoon(const std::vector<Meeting>& meetings, Date now);

 private:
  void updateBlink();
  void scheduleExpiry(Date now);
  // Runs `action` on the model if it still exists.
  std::function<void()> weakly(void (CaretStateModel::*action)());

  Services services_;
  ChangeSignal willChange_;
  Published<CaretState> state_{CaretState::idle, &willChange_};
  Published<bool> blink_{false, &willChange_};
  Published<std::optional<std::string>> statusText_{std::nullopt, &willChange_};
  Published<std::optional<std::string>> statusMeetingTitle_{std::nullopt, &willChange_};

  bool isPaused_ = false;
  bool isListening_ = false;
  MeetingList meetings_;
  bool showsNextMeeting_ = false;
  std::int64_t activeJobs_ = 0;
  std::optional<Date> lastWorkStart_;
  std::optional<Date> lastSave_;
  std::optional<Date> lastFailure_;

  WorkItem expiry_;
  RepeatingTimer blinkTimer_;
  RepeatingTimer meetingTimer_;
  Subscription reduceMotionObserver_;
  // What timers, the observer and the expiry hold weakly.
  Lifetime lifetime_;
};

}  // namespace wf
