/*
 * Checks the window's state on its own first, then together with a real store made by
 * NotebookHarness. The harness supplies a temporary home, a clock standing at 14 March 2026 in
 * Berlin and file calls that can be told to fail. The note tests look at both sides after each
 * call: what is left in the field and what the store holds.
 */
#include "app/notebook/notebook_view_state.h"

#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

using test::NotebookHarness;

TEST(NotebookViewState, TodayButtonScrollsOnlyWhenItTurnsOn) {
  NotebookViewState state;
  state.toggleTodayOnly("2026-03-14");
  EXPECT_TRUE(state.showTodayOnly);
  EXPECT_EQ(state.scrollTarget, "2026-03-14");

  // Plays the part of the list having scrolled; with the old target still set, the last check
  // could not show that turning off sets none.
  state.scrollTarget.reset();
  state.toggleTodayOnly("2026-03-14");
  EXPECT_FALSE(state.showTodayOnly);
  EXPECT_EQ(state.scrollTarget, std::nullopt);
}

TEST(NotebookViewState, JumpingToADayListsEveryDayAgain) {
  NotebookViewState state;
  state.showTodayOnly = true;
  state.jumpToDay("2026-03-01");
  EXPECT_FALSE(state.showTodayOnly);
  EXPECT_EQ(state.scrollTarget, "2026-03-01");
}

TEST(NotebookViewState, AddingANoteTrimsItAndEmptiesTheField) {
  struct Case {
    const char* name;
    std::string field;
    std::optional<std::string> stored;
  };
  // The first text has a no-break space before its last plain space, and both are expected to go.
  const Case cases[] = {
      {"spaces and tabs around a word", " \tidea\u00A0 ", "idea"},
      {"line breaks stay", "\nidea\n", "\nidea\n"},
      {"spaces only", "   ", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new home and store for each case, so today holds just the one note.
    NotebookHarness h;
    auto store = h.makeStore();
    NotebookViewState state;
    state.newNoteText = c.field;
    EXPECT_EQ(state.canAddNote(), c.stored.has_value());
    auto added = state.addNote(*store);
    if (!c.stored) {
      EXPECT_FALSE(added.has_value());
      EXPECT_EQ(state.newNoteText, c.field);
      EXPECT_TRUE(store->entries().empty());
      continue;
    }
    ASSERT_TRUE(added.has_value());
    EXPECT_TRUE(added->has_value());
    EXPECT_EQ(state.newNoteText, "");
    auto today = store->todayEntries();
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].text, *c.stored);
    EXPECT_EQ(today[0].userComment, std::nullopt);
    EXPECT_EQ(today[0].source, std::nullopt);
    EXPECT_FALSE(today[0].isHighlighted);
  }
}

TEST(NotebookViewState, ANoteTheStoreRefusesStaysInTheField) {
  NotebookHarness h;
  auto store = h.makeStore();
  // Set after the store is made, so that it is the save in addNote that fails.
  h.ops.failCall(test::ScriptedFileOps::Call::renameat);
  NotebookViewState state;
  state.newNoteText = "keep me";
  auto added = state.addNote(*store);
  // The outer optional says there was a note to add, the inner result whether the store took it.
  ASSERT_TRUE(added.has_value());
  EXPECT_FALSE(added->has_value());
  EXPECT_EQ(state.newNoteText, "keep me");
  EXPECT_TRUE(store->entries().empty());
}

}  // namespace
}  // namespace wf
