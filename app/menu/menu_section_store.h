#pragma once
// The user's menu layout (which sections show, in which order, which are
// collapsed), kept in the user defaults and merged with the current set of
// sections on loading, so a layout saved by another version still loads.
//
// It also owns the meetings-first rule: from 15 minutes before a timed
// meeting until its end, the meetings section is shown first and expanded,
// without touching the saved layout. The rule is judged against the
// published `now`, which tick() refreshes exactly at the next moment the
// outcome can change (a wall-clock deadline, so it holds after sleep).
//
// Main thread only. The application core makes the one store.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "app/meetings/meeting.h"
#include "app/menu/menu_section.h"
#include "platform/base/date.h"
#include "platform/base/lifetime.h"
#include "platform/base/published.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/user_defaults.h"

namespace wf {

class MenuSectionStore final {
 public:
  static constexpr std::string_view sectionsKey = "menuSections.v1";
  static constexpr std::string_view movesMeetingsFirstKey = "menu.movesMeetingsFirst";
  static constexpr std::string_view meetingsSectionID = "meetings";
  // The meetings section moves first this long before a meeting starts.
  static constexpr double meetingLead = 900;

  struct Services {
    UserDefaults& defaults;
    // The time source of tick(); also the wall clock of its deadlines.
    const Clock& clock;
    MainQueue& mainQueue;
  };

  // The stored layout merged with the defaults, the option (true unless a
  // Boolean says otherwise), `now` from the clock, no meetings, no refresh
  // pending.
  explicit MenuSectionStore(Services services);
  ~MenuSectionStore();
  MenuSectionStore(const MenuSectionStore&) = delete;
  MenuSectionStore& operator=(const MenuSectionStore&) = delete;

  // ---- Published ----
  const std::vector<MenuSection>& sections() const { return *sections_; }
  // Publishes, then saves. Restoring the defaults assigns defaultSections().
  void setSections(std::vector<MenuSection> sections) { sections_.set(std::move(sections)); }
  bool movesMeetingsFirst() const { return *movesMeetingsFirst_; }
  // Publishes, then stores the option as a Boolean.
  void setMovesMeetingsFirst(bool moves) { movesMeetingsFirst_.set(moves); }
  // The time of the last tick(); the rule is judged against it.
  Date now() const { return *now_; }

  Subscription observeSections(std::function<void(const std::vector<MenuSection>&)> handler) {
    return sections_.subscribe(std::move(handler));
  }
  Subscription observeMovesMeetingsFirst(std::function<void(const bool&)> handler) {
    return movesMeetingsFirst_.subscribe(std::move(handler));
  }
  Subscription observeNow(std::function<void(const Date&)> handler) { return now_.subscribe(std::move(handler)); }
  // Fires before any published field changes.
  Subscription onWillChange(std::function<void()> handler) { return willChange_.connect(std::move(handler)); }

  // The meetings the rule looks at; set by the application core before each
  // tick(). Not published.
  const std::vector<Meeting>& meetings() const { return *meetings_; }
  void setMeetings(MeetingList meetings) { meetings_ = std::move(meetings); }

  // ---- Layout ----
  // Nine sections, one per section provider in provider order, all visible,
  // collapsed except "meetings" and "notebook.today". Built once.
  static const std::vector<MenuSection>& defaultSections();
  // The layout stored in `defaults` merged with the defaults; the defaults
  // when nothing usable is stored. Writes nothing.
  static std::vector<MenuSection> loadSections(const UserDefaults& defaults);
  // Stored sections sorted by order (stably), unknown and repeated ids
  // dropped, titles from the defaults, missing defaults appended, renumbered.
  static std::vector<MenuSection> mergeWithDefaults(const std::vector<MenuSection>& stored,
                                                    const std::vector<MenuSection>& defaults);

  // Writes the layout; an encoding failure writes nothing and says nothing.
  void save();
  // Moves the sections at `sources` (keeping their relative order) before
  // the section that stood at `destination` (the end when it equals the
  // count), renumbers, publishes once and saves once. Positions past the end
  // are ignored and a destination past the end means the end.
  void move(const std::set<std::size_t>& sources, std::size_t destination);
  // Flips the collapse of the first section with `id`; nothing when none.
  void toggleCollapsed(std::string_view id);

  // ---- Meetings first ----
  // The layout as the menu shows it at `now`.
  std::vector<MenuSection> displayedSections() const;
  // A timed meeting runs, or starts within 15 minutes (start - 900 s
  // inclusive, end exclusive).
  static bool hasCurrentMeeting(const std::vector<Meeting>& meetings, Date now);
  // The next moment strictly after `now` when hasCurrentMeeting can change.
  static std::optional<Date> nextBoundary(const std::vector<Meeting>& meetings, Date now);
  // Refreshes `now` from the clock and schedules the next refresh at the
  // next boundary (cancelling any pending one), whatever the option says.
  void tick();

 private:
  Services services_;
  ChangeSignal willChange_;
  Published<std::vector<MenuSection>> sections_{{}, &willChange_};
  Published<bool> movesMeetingsFirst_{true, &willChange_};
  Published<Date> now_{Date{}, &willChange_};
  MeetingList meetings_;
  WorkItem nextTick_;
  // The stored layout did not decode: it is copied to its backup key before
  // the first save replaces it.
  bool storedLayoutNeedsBackup_ = false;
  // What a pending refresh holds weakly.
  Lifetime lifetime_;
};

}  // namespace wf
