/*
 * Checks edits to the shortcut list through AppState: switching a row on or off, an unknown id,
 * and adding a row. Each test replaces the built-in list with a few rows of its own, makes one
 * edit, and looks at the live list and the stored one.
 */
#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/keys/stored_shortcut_list.h"

namespace wf {
namespace {

using test::AppStateHarness;

struct Row {
  const char* name;
  std::uint16_t keyCode;
  bool enabled;
};

// Each row gets a random id, so tests have to take ids from the list they built.
std::vector<Shortcut> rows(std::initializer_list<Row> list) {
  std::vector<Shortcut> result;
  for (const Row& row : list)
    result.emplace_back(Uuid::random(), row.keyCode, row.name, ShortcutAction::insertCustomText(row.name), row.enabled);
  return result;
}

std::vector<bool> enabledFlags(const std::vector<Shortcut>& shortcuts) {
  std::vector<bool> flags;
  for (const auto& s : shortcuts) flags.push_back(s.isEnabled);
  return flags;
}

TEST(AppStateShortcutEditing, SwitchingOnSwitchesOffTheOthersOnItsKey) {
  struct Case {
    const char* name;
    std::vector<Shortcut> list;
    std::size_t target;
    bool enabled;
    std::vector<bool> expected;
  };
  // In the last case C, on key 5, is switched on: A and B share the key and go off, while D on key
  // 6 stays on.
  const std::vector<Case> cases = {
      {"B on over A on the same key", rows({{"A", 1, true}, {"B", 1, false}, {"C", 2, true}}), 1, true,
       {false, true, true}},
      {"switching off touches no other", rows({{"A", 1, true}, {"B", 1, true}}), 0, false, {false, true}},
      {"an unassigned shortcut switches no other off",
       rows({{"A", Shortcut::noKey, true}, {"B", Shortcut::noKey, false}, {"C", Shortcut::noKey, true}}), 1, true,
       {true, true, true}},
      {"every other one on the key", rows({{"A", 5, true}, {"B", 5, true}, {"C", 5, false}, {"D", 6, true}}), 2, true,
       {false, false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppStateHarness h;
    AppState& state = h.build();
    state.shortcuts.set(c.list);
    state.setShortcutEnabled(c.list[c.target].id(), c.enabled);
    EXPECT_EQ(enabledFlags(*state.shortcuts), c.expected);
    // The list may be assigned several times in one call; the stored form has to match the final
    // one.
    EXPECT_EQ(StoredShortcutList::decode(h.defaults.data("shortcuts").value()).value(), *state.shortcuts);
  }
}

TEST(AppStateShortcutEditing, AnUnknownIdChangesAndWritesNothing) {
  AppStateHarness h;
  AppState& state = h.build();
  state.shortcuts.set(rows({{"A", 1, true}}));
  // With the stored list removed, even a write of an unchanged list would bring the key back and
  // be noticed.
  h.defaults.remove("shortcuts");
  int changes = 0;
  auto token = state.willChange.connect([&] { ++changes; });
  state.setShortcutEnabled(Uuid::random(), true);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(h.defaults.object("shortcuts"));
}

TEST(AppStateShortcutEditing, AddingAppendsEvenADuplicate) {
  AppStateHarness h;
  AppState& state = h.build();
  state.shortcuts.set(rows({{"A", 1, true}}));
  // Copied out first, because adding replaces the list this row lives in. The copy has the same id
  // and key, and addShortcut refuses neither.
  const Shortcut copy = (*state.shortcuts)[0];
  state.addShortcut(copy);
  ASSERT_EQ(state.shortcuts->size(), 2u);
  EXPECT_EQ((*state.shortcuts)[1], copy);
  EXPECT_EQ(StoredShortcutList::decode(h.defaults.data("shortcuts").value()).value().size(), 2u);
}

}  // namespace
}  // namespace wf
