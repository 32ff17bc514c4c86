/*
 * Loads, repairs, changes and saves the menu layout, and works out what the menu shows around a
 * meeting. Changes pass through setSections, whose observer calls save, so the methods that edit
 * the layout need not write it themselves. displayedSections derives a copy from the layout, the
 * meetings and the published `now`. The meetings must be set before tick, which takes its next
 * deadline from them.
 */
#include "app/menu/menu_section_store.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/menu/make_section_providers.h"
#include "platform/base/calendar.h"
#include "platform/base/time_zone.h"
#include "platform/undecodable_backup.h"

namespace wf {

namespace {

// What is stored under the layout key: nothing, a layout, or something that
// is not one (bytes that do not decode, or a value that is not data).
struct StoredLayout {
  // True without sections marks a value that the next save would destroy; the constructor turns
  // that into a pending backup.
  bool present = false;
  std::optional<std::vector<MenuSection>> sections;
};

StoredLayout readStoredLayout(const UserDefaults& defaults) {
  // object finds a value of another type where data finds none, which separates an absent key from
  // an unusable one.
  if (!defaults.object(MenuSectionStore::sectionsKey)) return {};
  auto bytes = defaults.data(MenuSectionStore::sectionsKey);
  if (!bytes) return {.present = true, .sections = std::nullopt};
  auto decoded = decodeMenuSections(*bytes);
  if (!decoded) return {.present = true, .sections = std::nullopt};
  return {.present = true, .sections = std::move(*decoded)};
}

// Makes order equal to position, so the sort in mergeWithDefaults restores this sequence on the
// next load.
void renumber(std::vector<MenuSection>& sections) {
  for (std::size_t i = 0; i < sections.size(); ++i) sections[i].order = static_cast<std::int64_t>(i);
}

}  // namespace

MenuSectionStore::MenuSectionStore(Services services) : services_(services) {
  const StoredLayout stored = readStoredLayout(services_.defaults);
  storedLayoutNeedsBackup_ = stored.present && !stored.sections;
  sections_.setInitial(stored.sections ? mergeWithDefaults(*stored.sections, defaultSections()) : defaultSections());
  movesMeetingsFirst_.setInitial(services_.defaults.boolean(movesMeetingsFirstKey).value_or(true));
  now_.setInitial(services_.clock.now());

  // Connected after the initial values are in place, so that loading does not write.
  sections_.onDidSet([this](const std::vector<MenuSection>&) { save(); });
  movesMeetingsFirst_.onDidSet(
      [this](const bool&) { services_.defaults.setBoolean(movesMeetingsFirstKey, movesMeetingsFirst()); });
}

MenuSectionStore::~MenuSectionStore() {
  // The guarded callback is disarmed and the pending refresh withdrawn before the members it would
  // use are destroyed.
  lifetime_.end();
  nextTick_.cancel();
}

const std::vector<MenuSection>& MenuSectionStore::defaultSections() {
  static const std::vector<MenuSection> sections = [] {
    // Only ids and titles are read from the providers, so empty content is enough.
    MeetingsSectionProvider noMeetings(CalendarAccess::notDetermined, {}, {}, Date{},
                                       Calendar::gregorian(TimeZone::utc()));
    std::vector<MenuSection> result;
    for (const auto& provider : makeSectionProviders({}, {}, std::move(noMeetings), {})) {
      const std::string id = provider->id();
      const bool expanded = id == meetingsSectionID || id == "notebook.today";
      // size() is read before the push, so the first section gets order 0.
      result.push_back(MenuSection{.id = id,
                                   .title = provider->title(),
                                   .isVisible = true,
                                   .isCollapsed = !expanded,
                                   .order = static_cast<std::int64_t>(result.size())});
    }
    return result;
  }();
  return sections;
}

std::vector<MenuSection> MenuSectionStore::loadSections(const UserDefaults& defaults) {
  auto stored = readStoredLayout(defaults);
  if (!stored.sections) return defaultSections();
  return mergeWithDefaults(*stored.sections, defaultSections());
}

std::vector<MenuSection> MenuSectionStore::mergeWithDefaults(const std::vector<MenuSection>& stored,
                                                             const std::vector<MenuSection>& defaults) {
  std::unordered_map<std::string, const MenuSection*> byID;
  for (const MenuSection& section : defaults) byID.emplace(section.id, &section);

  std::vector<MenuSection> sorted = stored;
  // Stability matters for equal orders: the loop below keeps the first section of each id, which
  // is then the one stored earlier.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const MenuSection& a, const MenuSection& b) { return a.order < b.order; });

  std::vector<MenuSection> merged;
  std::unordered_set<std::string> kept;
  for (const MenuSection& section : sorted) {
    auto known = byID.find(section.id);
    // An id enters `kept` only when it is known; the insert fails on a repeat, which is skipped.
    if (known == byID.end() || !kept.insert(section.id).second) continue;
    MenuSection repaired = section;
    repaired.title = known->second->title;
    merged.push_back(std::move(repaired));
  }
  for (const MenuSection& section : defaults) {
    if (!kept.contains(section.id)) merged.push_back(section);
  }
  renumber(merged);
  return merged;
}

void MenuSectionStore::save() {
  auto bytes = encodeMenuSections(sections());
  // Leaving before the backup keeps the stored value and the flag as they were, so a later save
  // can still make the copy.
  if (!bytes) return;
  if (storedLayoutNeedsBackup_) {
    // The copy must come before the overwrite. Clearing the flag keeps later saves from copying a
    // good layout over it.
    backUpUndecodableValue(services_.defaults, sectionsKey);
    storedLayoutNeedsBackup_ = false;
  }
  services_.defaults.setData(sectionsKey, std::move(*bytes));
}

void MenuSectionStore::move(const std::set<std::size_t>& sources, std::size_t destination) {
  const std::vector<MenuSection>& current = sections();
  const std::size_t count = current.size();
  destination = std::min(destination, count);

  std::vector<MenuSection> moved;
  std::vector<MenuSection> rest;
  // `destination` counts positions in the full list, but the insertion happens in `rest`, so each
  // moved section before it takes one off. Sources {1, 7} with destination 5 give 4: `rest` is 0 2
  // 3 4 5 6 8 and the result 0 2 3 4 1 7 5 6 8.
  std::size_t insertAt = destination;
  for (std::size_t i = 0; i < count; ++i) {
    if (sources.contains(i)) {
      moved.push_back(current[i]);
      if (i < destination) --insertAt;
    } else {
      rest.push_back(current[i]);
    }
  }
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insertAt), moved.begin(), moved.end());
  renumber(rest);
  setSections(std::move(rest));
}

void MenuSectionStore::toggleCollapsed(std::string_view id) {
  std::vector<MenuSection> next = sections();
  auto found = std::find_if(next.begin(), next.end(), [id](const MenuSection& s) { return s.id == id; });
  if (found == next.end()) return;
  found->isCollapsed = !found->isCollapsed;
  setSections(std::move(next));
}

bool MenuSectionStore::hasCurrentMeeting(const std::vector<Meeting>& meetings, Date now) {
  return std::any_of(meetings.begin(), meetings.end(), [now](const Meeting& meeting) {
    return !meeting.isAllDay && meeting.start.adding(-meetingLead) <= now && now < meeting.end;
  });
}

std::optional<Date> MenuSectionStore::nextBoundary(const std::vector<Meeting>& meetings, Date now) {
  std::optional<Date> earliest;
  for (const Meeting& meeting : meetings) {
    if (meeting.isAllDay) continue;
    // These are the two moments at which hasCurrentMeeting can flip. Requiring them to be later
    // than `now` keeps tick from scheduling the moment it has just handled.
    for (Date moment : {meeting.start.adding(-meetingLead), meeting.end}) {
      if (moment > now && (!earliest || moment < *earliest)) earliest = moment;
    }
  }
  return earliest;
}

std::vector<MenuSection> MenuSectionStore::displayedSections() const {
  const std::vector<MenuSection>& layout = sections();
  if (!movesMeetingsFirst() || !hasCurrentMeeting(meetings(), now())) return layout;
  auto found = std::find_if(layout.begin(), layout.end(),
                            [](const MenuSection& s) { return s.id == meetingsSectionID && s.isVisible; });
  if (found == layout.end()) return layout;
  MenuSection first = *found;
  // Only the copy is expanded; it also keeps its saved order number, so order and position differ
  // in this result.
  first.isCollapsed = false;
  std::vector<MenuSection> shown;
  shown.reserve(layout.size());
  shown.push_back(std::move(first));
  for (auto it = layout.begin(); it != layout.end(); ++it) {
    if (it != found) shown.push_back(*it);
  }
  return shown;
}

void MenuSectionStore::tick() {
  nextTick_.cancel();
  // An empty item is left in place in case there is no boundary and the function returns early.
  nextTick_ = WorkItem();
  now_.set(services_.clock.now());
  const auto boundary = nextBoundary(meetings(), now());
  if (!boundary) return;
  // The wait is counted from the published `now`: at 09:30 with a boundary at 09:45, 900 s are
  // added to a fresh clock reading.
  const Date deadline = services_.clock.now().adding(boundary->timeIntervalSince(now()));
  // Each refresh schedules its successor, and the chain ends when no boundary is left.
  nextTick_ = services_.mainQueue.asyncAtWallTime(deadline, lifetime_.guard([this] { tick(); }));
}

}  // namespace wf
