/*
 * Exercises the layout store against in-memory user defaults and a scheduler that the tests move
 * by hand, so nothing waits for real time. Tests of the static functions need no store; the others
 * use a fixture whose stores share one set of defaults, which lets a second store read what the
 * first one saved. A derived fixture adds a saved layout with the meetings section in fourth place
 * and steps through the moments of the meetings-first rule. What was written is checked by
 * decoding the stored bytes, not by asking the store.
 */
#include "app/menu/menu_section_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/meetings/meeting_test_support.h"
#include "platform/base/diagnostics.h"
#include "platform/base/json.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "platform/fake/manual_scheduler.h"
#include "platform/undecodable_backup.h"

namespace wf {
namespace {

using test::at;
using test::london;

// The tests refer to these by index: the move cases use positions 0 to 8, and sections from index
// 2 on start collapsed.
const std::vector<std::string> defaultIDs = {"meetings",
                                              "notebook.today",
                                              "prompts",
                                              "shortcuts.dateTime",
                                              "shortcuts.clipboard",
                                              "shortcuts.notebook",
                                              "shortcuts.personalSnippets",
                                              "shortcuts.keyCombo",
                                              "shortcuts.appleShortcuts"};

std::vector<std::string> ids(const std::vector<MenuSection>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) out.push_back(s.id);
  return out;
}

// Loading and moving must both leave order equal to position, whatever numbers were stored before.
void expectRenumbered(const std::vector<MenuSection>& sections) {
  for (std::size_t i = 0; i < sections.size(); ++i) EXPECT_EQ(sections[i].order, static_cast<std::int64_t>(i));
}

// A stored element in the stored form.
std::string element(std::string_view id, int order, bool collapsed = false, bool visible = true,
                    std::string_view title = "Stored title") {
  // Joined by hand and not through encodeMenuSections, so the loading tests do not depend on the
  // encoder. Nothing is escaped: ids and titles must not contain quotes or backslashes.
  return std::string("{\"id\":\"") + std::string(id) + "\",\"title\":\"" + std::string(title) +
         "\",\"isVisible\":" + (visible ? "true" : "false") + ",\"isCollapsed\":" + (collapsed ? "true" : "false") +
         ",\"order\":" + std::to_string(order) + "}";
}

// The comma goes before each element except the first, so an empty list gives [].
std::string array(const std::vector<std::string>& elements) {
  std::string out = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) out += (i ? "," : "") + elements[i];
  return out + "]";
}

TEST(MenuSectionDefaults, NineSectionsFromTheProviders) {
  const auto& defaults = MenuSectionStore::defaultSections();
  EXPECT_EQ(ids(defaults), defaultIDs);
  expectRenumbered(defaults);
  // In the same order as defaultIDs, since both are compared by index.
  const std::vector<std::string> titles = {"Meetings", "Today's Notes",     "Prompts",    "Date & Time",    "Clipboard",
                                           "Notebook", "Personal Snippets", "Key Combos", "Automations"};
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    SCOPED_TRACE(defaults[i].id);
    EXPECT_EQ(defaults[i].title, titles[i]);
    EXPECT_TRUE(defaults[i].isVisible);
    // Only meetings and notebook.today, at 0 and 1, start expanded.
    EXPECT_EQ(defaults[i].isCollapsed, i >= 2);
  }
}

// A case lists only how its result differs from the defaults. For a layout that cannot be decoded,
// the lists are empty and the result must equal the defaults in full.
TEST(MenuSectionLoading, StoredLayoutsMergedWithTheDefaults) {
  struct Case {
    const char* name;
    std::optional<PropertyValue> stored;
    std::vector<std::string> expectedIDs;
    // Sections whose collapse differs from the default.
    std::vector<std::string> flippedCollapse;
    std::vector<std::string> hidden;
  };
  // Wraps the text in the property type that the store reads. The last case passes a valid layout
  // as a string instead, and it must be ignored.
  auto data = [](std::string text) { return std::optional<PropertyValue>(PropertyValue::data(std::move(text))); };
  // Prompts gets order 0 and the others 10 plus their default index, so 10, 11, 13 up to 18. The
  // gaps show that loading sorts by these numbers and then replaces them with 0 to 8.
  std::vector<std::string> promptsFirst = {element("prompts", 0, true)};
  for (int i = 0; i < 9; ++i) {
    if (defaultIDs[i] != "prompts") promptsFirst.push_back(element(defaultIDs[i], 10 + i, i >= 2));
  }
  // With prompts stored at 5 and again at 0, sorting brings the second one forward, so its hidden
  // state survives. When both have 0, the stable sort keeps them as stored and the first, expanded
  // one survives, which is why prompts counts as flipped there. In the case of missing sections,
  // meetings, prompts and shortcuts.dateTime are absent from the array and follow at the end in
  // that order.
  const Case cases[] = {
      {"nothing stored", std::nullopt, defaultIDs, {}, {}},
      {"an empty array", data("[]"), defaultIDs, {}, {}},
      {"prompts moved first",
       data(array(promptsFirst)),
       {"prompts", "meetings", "notebook.today", "shortcuts.dateTime", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.keyCombo", "shortcuts.appleShortcuts"},
       {},
       {}},
      {"a section that no longer exists is dropped",
       data(array({element("shortcuts.dictation", 0), element("meetings", 1, false, false)})),
       defaultIDs,
       {},
       {"meetings"}},
      {"the smaller order of two repeats wins",
       data(array({element("prompts", 5, false), element("meetings", 1), element("prompts", 0, true, false)})),
       {"prompts", "meetings", "notebook.today", "shortcuts.dateTime", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.keyCombo", "shortcuts.appleShortcuts"},
       {},
       {"prompts"}},
      {"on equal order the earlier repeat wins",
       data(array({element("prompts", 0, false), element("prompts", 0, true, false)})),
       {"prompts", "meetings", "notebook.today", "shortcuts.dateTime", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.keyCombo", "shortcuts.appleShortcuts"},
       {"prompts"},
       {}},
      {"missing sections appended in default order",
       data(array({element("shortcuts.keyCombo", 0, false), element("notebook.today", 1, true),
                   element("shortcuts.clipboard", 2), element("shortcuts.notebook", 3),
                   element("shortcuts.personalSnippets", 4), element("shortcuts.appleShortcuts", 5)})),
       {"shortcuts.keyCombo", "notebook.today", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.appleShortcuts", "meetings", "prompts", "shortcuts.dateTime"},
       {"shortcuts.keyCombo", "notebook.today", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.appleShortcuts"},
       {}},
      {"unknown members are ignored",
       data(R"([{"id":"prompts","title":"P","isVisible":true,"isCollapsed":false,"order":0,"extra":[1]}])"),
       {"prompts", "meetings", "notebook.today", "shortcuts.dateTime", "shortcuts.clipboard", "shortcuts.notebook",
        "shortcuts.personalSnippets", "shortcuts.keyCombo", "shortcuts.appleShortcuts"},
       {"prompts"},
       {}},
      {"an element without order spoils the whole layout",
       data(R"([{"id":"prompts","title":"P","isVisible":false,"isCollapsed":false}])"),
       defaultIDs,
       {},
       {}},
      {"a value of the wrong type",
       data(R"([{"id":"prompts","title":"P","isVisible":"no","isCollapsed":false,"order":0}])"),
       defaultIDs,
       {},
       {}},
      {"a fractional order",
       data(R"([{"id":"prompts","title":"P","isVisible":true,"isCollapsed":false,"order":0.5}])"),
       defaultIDs,
       {},
       {}},
      {"not JSON", data("{\"trunc"), defaultIDs, {}, {}},
      {"not an array", data("{}"), defaultIDs, {}, {}},
      {"not a data value", PropertyValue::string(array({element("prompts", 0)})), defaultIDs, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryUserDefaults defaults;
    if (c.stored) defaults.set(MenuSectionStore::sectionsKey, *c.stored);
    // A snapshot of all the keys, so a write under any of them would be noticed, not only one to
    // the layout.
    const auto before = defaults.dictionaryRepresentation();
    auto loaded = MenuSectionStore::loadSections(defaults);
    EXPECT_EQ(ids(loaded), c.expectedIDs);
    expectRenumbered(loaded);
    for (const auto& section : loaded) {
      SCOPED_TRACE(section.id);
      const auto& byDefault = MenuSectionStore::defaultSections();
      // Looked up by id, because a loaded section may stand at another position than its default.
      auto it = std::find_if(byDefault.begin(), byDefault.end(), [&](const auto& d) { return d.id == section.id; });
      // Stops here on an unknown id, as the lines below dereference the iterator.
      ASSERT_NE(it, byDefault.end());
      EXPECT_EQ(section.title, it->title);
      const bool flipped = std::ranges::count(c.flippedCollapse, section.id) > 0;
      // Comparing with != inverts the default for the listed sections: prompts, collapsed by
      // default, must be expanded when it is listed.
      EXPECT_EQ(section.isCollapsed, it->isCollapsed != flipped);
      EXPECT_EQ(section.isVisible, std::ranges::count(c.hidden, section.id) == 0);
    }
    EXPECT_EQ(defaults.dictionaryRepresentation(), before) << "loading writes nothing";
  }
}

// Stores made in one test share the defaults and the scheduler, so making another store acts like
// a new start of the application with the same saved data.
class MenuSectionStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<MenuSectionStore> makeStore() {
    // One scheduler serves as both clock and main queue, so advancing it moves the time and runs
    // the work that falls due.
    return std::make_unique<MenuSectionStore>(MenuSectionStore::Services{defaults, scheduler, scheduler});
  }
  // Decodes the stored bytes without merging them, so sections that were never written do not
  // appear. The result is empty when the key holds no data.
  std::vector<MenuSection> storedLayout() const {
    auto bytes = defaults.data(MenuSectionStore::sectionsKey);
    if (!bytes) return {};
    return decodeMenuSections(*bytes).value();
  }

  // A store keeps references to both of these members, so it must be destroyed before the
  // fixture's base part.
  InMemoryUserDefaults defaults;
  ManualScheduler scheduler{at(london(), 2025, 6, 10, 9, 30)};
};

TEST_F(MenuSectionStoreTest, StartsFromTheStoredStateAndWritesNothing) {
  defaults.setBoolean(MenuSectionStore::movesMeetingsFirstKey, false);
  // Only one section is stored. The store fills the layout up in memory, which must not reach the
  // defaults.
  defaults.setData(MenuSectionStore::sectionsKey, array({element("prompts", 0)}));
  auto store = makeStore();
  EXPECT_EQ(store->sections().front().id, "prompts");
  EXPECT_FALSE(store->movesMeetingsFirst());
  EXPECT_EQ(store->now(), scheduler.now());
  EXPECT_TRUE(store->meetings().empty());
  // Only tick schedules a refresh, and it has not run yet.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  // The stored layout is still the unmerged one: only the next change writes.
  EXPECT_EQ(storedLayout().size(), 1u);
}

TEST_F(MenuSectionStoreTest, MovesMeetingsFirstIsTrueUnlessABooleanSaysOtherwise) {
  struct Case {
    const char* name;
    std::optional<PropertyValue> stored;
    bool expected;
  };
  // The string "false" and the integer 0 are not taken as Booleans, so the option falls back to
  // true for them.
  const Case cases[] = {
      {"absent", std::nullopt, true},
      {"false", PropertyValue::boolean(false), false},
      {"true", PropertyValue::boolean(true), true},
      {"a string", PropertyValue::string("false"), true},
      {"an integer", PropertyValue::integer(0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one set of defaults, so the value of the previous case has to go first.
    defaults.remove(MenuSectionStore::movesMeetingsFirstKey);
    if (c.stored) defaults.set(MenuSectionStore::movesMeetingsFirstKey, *c.stored);
    EXPECT_EQ(makeStore()->movesMeetingsFirst(), c.expected);
  }
  // The last case left an integer stored, so this store starts from true and its write replaces a
  // value of another type.
  auto store = makeStore();
  std::vector<bool> seen;
  auto sub = store->observeMovesMeetingsFirst([&](const bool& v) { seen.push_back(v); });
  store->setMovesMeetingsFirst(false);
  EXPECT_EQ(defaults.object(MenuSectionStore::movesMeetingsFirstKey), PropertyValue::boolean(false));
  // Subscribing delivers the current value at once, hence true before the change to false.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(MenuSectionStoreTest, EveryChangeOfTheLayoutIsSavedInTheStoredForm) {
  auto store = makeStore();
  store->toggleCollapsed("prompts");
  auto stored = storedLayout();
  // The first change writes the complete layout, not just the section that was toggled.
  EXPECT_EQ(stored, store->sections());
  // Index 2 is prompts, which starts collapsed, so one toggle expands it.
  EXPECT_FALSE(stored[2].isCollapsed);

  // Exactly the five members, in order.
  auto document = parseJson(*defaults.data(MenuSectionStore::sectionsKey)).value();
  ASSERT_TRUE(document.is_array());
  std::vector<std::string> keys;
  // Parsed a second time into the ordered type, because the check below is about the order of the
  // members in the text.
  auto ordered = OrderedJson::parse(*defaults.data(MenuSectionStore::sectionsKey));
  for (const auto& item : ordered[0].items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "title", "isVisible", "isCollapsed", "order"}));

  // Restoring the defaults is an assignment like any other.
  store->setSections(MenuSectionStore::defaultSections());
  EXPECT_EQ(storedLayout(), MenuSectionStore::defaultSections());
  // A new store reads back what was saved.
  store->toggleCollapsed("meetings");
  EXPECT_EQ(makeStore()->sections(), store->sections());
}

TEST_F(MenuSectionStoreTest, ToggleCollapsedOfAnUnknownIdChangesNothing) {
  auto store = makeStore();
  int published = 0;
  // All three published fields share this signal, so a count of zero rules out a change to any of
  // them.
  auto sub = store->onWillChange([&] { ++published; });
  store->toggleCollapsed("shortcuts.dictation");
  EXPECT_EQ(published, 0);
  // Nothing was stored before, so even a save of the unchanged layout would show here.
  EXPECT_FALSE(defaults.object(MenuSectionStore::sectionsKey).has_value());
}

TEST_F(MenuSectionStoreTest, MoveReordersRenumbersAndSavesOnce) {
  struct Case {
    const char* name;
    std::set<std::size_t> sources;
    std::size_t destination;
    std::vector<int> expected;  // positions in the default layout
  };
  // Destinations refer to positions before the move. Moving {0} to 3 leaves slot 2 in the
  // remaining list, giving 1 2 0 3. Moving {0, 4} to 9 leaves 9 − 2 = 7, the end of the seven that
  // remain. In the last case 20 matches no section and 40 is cut to 9, so section 8 stays last.
  const Case cases[] = {
      {"one section to the top", {2}, 0, {2, 0, 1, 3, 4, 5, 6, 7, 8}},
      {"one section down", {0}, 3, {1, 2, 0, 3, 4, 5, 6, 7, 8}},
      {"two sections to the end", {0, 4}, 9, {1, 2, 3, 5, 6, 7, 8, 0, 4}},
      {"two apart, into the middle", {1, 7}, 5, {0, 2, 3, 4, 1, 7, 5, 6, 8}},
      {"onto itself", {3}, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"positions past the end are ignored", {8, 20}, 40, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the store would load the layout saved by the previous case, and the expected
    // positions would no longer refer to the defaults.
    defaults.remove(MenuSectionStore::sectionsKey);
    auto store = makeStore();
    int published = 0;
    auto sub = store->observeSections([&](const auto&) { ++published; });
    // The move onto itself is published and saved too: move does not compare the new layout with
    // the old one.
    store->move(c.sources, c.destination);
    std::vector<std::string> expected;
    for (int i : c.expected) expected.push_back(defaultIDs[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ids(store->sections()), expected);
    expectRenumbered(store->sections());
    EXPECT_EQ(published, 2);  // the value at subscription, then the move
    // The key was removed above, so the stored layout can only come from this move.
    EXPECT_EQ(storedLayout(), store->sections());
  }
}

TEST_F(MenuSectionStoreTest, AnUndecodableLayoutIsBackedUpBeforeTheFirstSave) {
  // The text breaks off inside an object, so it fails as JSON before any member is looked at.
  const std::string damaged = "[{\"id\":\"prompts\",\"title\":";
  defaults.setData(MenuSectionStore::sectionsKey, damaged);
  const std::string backupKey = undecodableBackupKey(MenuSectionStore::sectionsKey);
  auto store = makeStore();
  EXPECT_EQ(store->sections(), MenuSectionStore::defaultSections());
  EXPECT_FALSE(defaults.object(backupKey).has_value()) << "nothing is written before a change";

  // Started just before the first change, so that the only line it holds is the one from the
  // backup.
  DiagnosticCapture capture;
  store->toggleCollapsed("meetings");
  // The backup holds the damaged bytes exactly as they were, while the layout key already has the
  // new layout.
  EXPECT_EQ(defaults.data(backupKey), damaged);
  EXPECT_EQ(storedLayout(), store->sections());
  // Has to hold before the next line takes element 0.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with("[Wrenfold] ")) << capture.lines()[0];

  // Later saves leave the backup alone.
  store->toggleCollapsed("meetings");
  // By now the layout key holds a good layout; a second backup would have put that in place of the
  // damaged bytes.
  EXPECT_EQ(defaults.data(backupKey), damaged);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(MenuSectionStoreTest, AValueOfTheWrongTypeIsBackedUpToo) {
  // The key has a value but no data, so readStoredLayout reports it as present without sections,
  // just like bytes that do not decode.
  defaults.setString(MenuSectionStore::sectionsKey, "not a layout");
  auto store = makeStore();
  // Any change of the layout triggers the pending backup, since it is made in save and not in the
  // method that was called.
  store->move({1}, 0);
  // Compared as a property value, because the backup must keep the type as well as the text.
  EXPECT_EQ(defaults.object(undecodableBackupKey(MenuSectionStore::sectionsKey)),
            PropertyValue::string("not a layout"));
}

// An unknown id is no decoding failure: mergeWithDefaults drops it and the backup flag stays
// false. The save then replaces the stored layout without keeping a copy.
TEST_F(MenuSectionStoreTest, ARepairableLayoutIsNotBackedUp) {
  defaults.setData(MenuSectionStore::sectionsKey, array({element("shortcuts.dictation", 0), element("prompts", 1)}));
  auto store = makeStore();
  store->toggleCollapsed("prompts");
  EXPECT_FALSE(defaults.object(undecodableBackupKey(MenuSectionStore::sectionsKey)).has_value());
}

// ---- Meetings first ----

Meeting timed(Date start, Date end, bool allDay = false) {
  // The rule reads only start, end and isAllDay; the remaining fields are the same for every
  // meeting made here.
  Meeting m;
  m.uid = "uid";
  m.calendarID = "cal";
  m.title = "Sync";
  m.start = start;
  m.end = end;
  m.isAllDay = allDay;
  m.date = "2025-06-10";
  m.dedupKey = "cal::uid::2025-06-10";
  return m;
}

// The same day and time zone as the scheduler's start, so these times compare directly with the
// store's `now`.
Date tuesdayAt(int hour, int minute, int second = 0) { return at(london(), 2025, 6, 10, hour, minute, second); }

TEST(MenuSectionMeetingsRule, CurrentMeetingWindowAndBoundaries) {
  const Meeting m = timed(tuesdayAt(10, 0), tuesdayAt(10, 30));
  struct Case {
    const char* name;
    Date now;
    bool current;
    std::optional<Date> boundary;
  };
  // The lead begins at 10:00 − 900 s = 09:45. A boundary must be later than `now`, so at 09:45 the
  // next one is already 10:30, and at 10:30 there is none.
  const Case cases[] = {
      {"well before", tuesdayAt(9, 30), false, tuesdayAt(9, 45)},
      {"a second before the lead", tuesdayAt(9, 44, 59), false, tuesdayAt(9, 45)},
      {"at the lead", tuesdayAt(9, 45), true, tuesdayAt(10, 30)},
      {"during", tuesdayAt(10, 10), true, tuesdayAt(10, 30)},
      {"at the end", tuesdayAt(10, 30), false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MenuSectionStore::hasCurrentMeeting({m}, c.now), c.current);
    EXPECT_EQ(MenuSectionStore::nextBoundary({m}, c.now), c.boundary);
  }
  // Spans the whole day, so at noon only the all-day flag keeps it from counting as current.
  const Meeting allDay = timed(at(london(), 2025, 6, 10), at(london(), 2025, 6, 11), true);
  EXPECT_FALSE(MenuSectionStore::hasCurrentMeeting({allDay}, tuesdayAt(12, 0)));
  // At midnight the end is still ahead and would be a boundary if the meeting were timed.
  EXPECT_EQ(MenuSectionStore::nextBoundary({allDay}, tuesdayAt(0, 0)), std::nullopt);
  // The earliest moment over several meetings.
  EXPECT_EQ(MenuSectionStore::nextBoundary({m, timed(tuesdayAt(9, 50), tuesdayAt(9, 55))}, tuesdayAt(9, 30)),
            tuesdayAt(9, 35));
}

// Adds a store whose saved layout lets both effects of the rule be seen: the meetings section has
// to move up from fourth place and also has to be expanded.
class MeetingsFirstTest : public MenuSectionStoreTest {
 protected:
  MeetingsFirstTest() {
    // Meetings collapsed and fourth in the saved layout.
    defaults.setData(MenuSectionStore::sectionsKey,
                     array({element("prompts", 0), element("notebook.today", 1), element("shortcuts.dateTime", 2),
                            element("meetings", 3, true)}));
    // Made after the layout is stored, because a store reads it only in its constructor.
    store = makeStore();
    // The merged layout of nine sections, of which only the first four are in the defaults.
    saved = store->sections();
    nowSubscription = store->observeNow([this](const Date& d) { ticks.push_back(d); });
    // Subscribing has already delivered the initial `now`; dropping it leaves only the refreshes
    // made by tick.
    ticks.clear();
  }

  // Both conditions are needed, as the saved meetings section is collapsed and moving it alone
  // would not be enough.
  bool meetingsShownFirst() const {
    auto shown = store->displayedSections();
    return shown.front().id == "meetings" && !shown.front().isCollapsed;
  }

  std::unique_ptr<MenuSectionStore> store;
  std::vector<MenuSection> saved;
  std::vector<Date> ticks;
  // Declared last and so destroyed first, while the store and the vector that its handler fills
  // still exist.
  Subscription nowSubscription;
};

TEST_F(MeetingsFirstTest, TheMeetingsSectionLeadsFromFifteenMinutesBeforeUntilTheEnd) {
  store->setMeetings({timed(tuesdayAt(10, 0), tuesdayAt(10, 30))});
  // The rule uses the published `now` and no timer exists until this call, so setting the meetings
  // alone schedules nothing.
  store->tick();
  EXPECT_EQ(store->displayedSections(), saved);
  EXPECT_EQ(scheduler.nextDueIn(), 15 * 60.0);

  // Stops at 09:44:59, one second before the lead begins.
  scheduler.advance(14 * 60 + 59);
  EXPECT_EQ(store->displayedSections(), saved);
  // At 09:45 the pending refresh runs tick, which moves `now` onto the boundary, and the boundary
  // itself counts as current.
  scheduler.advance(1);
  ASSERT_TRUE(meetingsShownFirst());
  auto shown = store->displayedSections();
  // The copy keeps its order; the rest keep the saved order.
  EXPECT_EQ(shown.front().order, 3);
  // Taking meetings out of fourth place leaves the three sections that stood before it, in their
  // old sequence.
  EXPECT_EQ(ids(std::vector(shown.begin() + 1, shown.begin() + 4)),
            (std::vector<std::string>{"prompts", "notebook.today", "shortcuts.dateTime"}));
  EXPECT_EQ(store->sections(), saved) << "the saved layout is untouched";
  // From 09:45 to the end at 10:30.
  EXPECT_EQ(scheduler.nextDueIn(), 45 * 60.0);

  scheduler.advance(45 * 60);
  EXPECT_EQ(store->displayedSections(), saved);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  // One refresh from the direct call and one at each boundary, with none in between.
  EXPECT_EQ(ticks, (std::vector<Date>{tuesdayAt(9, 30), tuesdayAt(9, 45), tuesdayAt(10, 30)}));
  // A save would have written all nine merged sections over the four from the fixture.
  EXPECT_EQ(storedLayout().size(), 4u) << "the rule writes nothing";
}

TEST_F(MeetingsFirstTest, AJumpOfWallTimeRefreshesAtOnce) {
  store->setMeetings({timed(tuesdayAt(10, 0), tuesdayAt(10, 30)), timed(tuesdayAt(12, 0), tuesdayAt(13, 0))});
  store->tick();
  // The machine sleeps from 09:30 until 10:10.
  scheduler.jumpWallTime(40 * 60);
  // The jump passes the 09:45 deadline, so the refresh is due at once and takes the actual time,
  // not the time it was scheduled for.
  EXPECT_EQ(store->now(), tuesdayAt(10, 10));
  EXPECT_TRUE(meetingsShownFirst());
  // Reaches 10:30, the end of the first meeting. The next lead begins at 12:00 − 15 min = 11:45,
  // which is 75 minutes away.
  scheduler.advance(20 * 60);
  EXPECT_EQ(store->displayedSections(), saved);
  // Past the end of the first meeting, the lead of the next one is pending.
  EXPECT_EQ(scheduler.nextDueIn(), 75 * 60.0);
  // Sleeping through a whole meeting lands on the layout of the moment.
  scheduler.jumpWallTime(3 * 3600);
  // 10:30 plus three hours is 13:30, after the second meeting has ended at 13:00. A single refresh
  // passes both of its boundaries.
  EXPECT_EQ(store->displayedSections(), saved);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(MeetingsFirstTest, NoMoveWhenOffOrHiddenButTheRefreshStillRuns) {
  // The lead began at 09:25, so the meeting is already current at 09:30 and only the option holds
  // the section back.
  store->setMeetings({timed(tuesdayAt(9, 40), tuesdayAt(10, 0))});
  store->setMovesMeetingsFirst(false);
  store->tick();
  EXPECT_EQ(store->displayedSections(), saved);
  // The refresh waits for the end at 10:00 even though the option is off.
  EXPECT_EQ(scheduler.pendingCount(), 1u);

  store->setMovesMeetingsFirst(true);
  // No new tick is needed: displayedSections reads the option on each call, and `now` was kept up
  // to date while it was off.
  EXPECT_TRUE(meetingsShownFirst());

  auto hidden = saved;
  // Index 3 is the meetings section in the saved layout.
  hidden[3].isVisible = false;
  store->setSections(hidden);
  // A hidden section is not brought forward, so the layout comes back exactly as it was set.
  EXPECT_EQ(store->displayedSections(), hidden);
}

TEST_F(MeetingsFirstTest, OnlyAllDayMeetingsNeitherMoveNorSchedule) {
  // The meeting covers the scheduler's current time, so a timed one would both move the section
  // and leave a refresh pending for its end.
  store->setMeetings({timed(at(london(), 2025, 6, 10), at(london(), 2025, 6, 11), true)});
  store->tick();
  EXPECT_EQ(store->displayedSections(), saved);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(MeetingsFirstTest, AtMostOneRefreshPendingAndNoneAfterTheStoreIsGone) {
  store->setMeetings({timed(tuesdayAt(10, 0), tuesdayAt(10, 30))});
  store->tick();
  // Cancels the refresh left by the first call before scheduling its own, which keeps the count at
  // one.
  store->tick();
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  // Ended before the store it observes is destroyed.
  nowSubscription.reset();
  store.reset();
  // The destructor withdraws the refresh from the queue, which is stricter than leaving a callback
  // there that does nothing.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  // Runs through 09:45 and 10:30, where a callback that had outlived the store would fire.
  scheduler.advance(3600);
}

}  // namespace
}  // namespace wf
