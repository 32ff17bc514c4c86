#include "app/notebook/notebook_search_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_index.h"
#include "app/notebook/notebook_test_support.h"
#include "platform/base/date_format.h"
#include "platform/fake/fake_background_queues.h"

namespace wf {
namespace {

using test::foldedTexts;
using test::NotebookHarness;

// Folded once for the notebook, then kept current entry by entry: after
// every kind of change the texts are those of the notebook as it is now.
TEST(NotebookSearchTexts, FollowTheStoresChangesEntryByEntry) {
  NotebookHarness h;
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("Café Notes", std::nullopt, false, NoteSource{"Safari", std::nullopt, "HTTPS://A.example"}));
  ASSERT_TRUE(store->addEntry("SECOND", "comment", false, std::nullopt));
  NotebookSearchTexts& texts = store->searchTexts();
  EXPECT_EQ(&texts, &store->searchTexts()) << "one for the store";
  EXPECT_FALSE(texts.isComplete()) << "nothing is folded before it is asked for";
  texts.foldAll();
  EXPECT_TRUE(texts.isComplete());

  struct Change {
    const char* name;
    std::function<NotebookStore::SaveResult(NotebookStore&)> make;
  };
  auto firstOf = [](NotebookStore& s, const char* day) { return s.entries().at(day).at(0).id; };
  const Change changes[] = {
      {"added today", [](NotebookStore& s) { return s.addEntry("Third ÉTÉ", std::nullopt, false, std::nullopt); }},
      {"added on a new day",
       [](NotebookStore& s) {
         return s.appendEntry(NotebookEntry{Uuid::random(), "Older", std::nullopt, test::berlinTime(2026, 3, 1, 8),
                                            false, NoteSource{"Mail", std::nullopt, std::nullopt}});
       }},
      {"highlighted", [&](NotebookStore& s) { return s.toggleHighlight(firstOf(s, "2026-03-14")); }},
      {"deleted from a day", [&](NotebookStore& s) { return s.deleteEntry(firstOf(s, "2026-03-14")); }},
      {"the last of a day deleted", [&](NotebookStore& s) { return s.deleteEntry(firstOf(s, "2026-03-01")); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ASSERT_TRUE(change.make(*store));
    // A new day is folded as it begins: nothing is left for a search or a
    // window to fold.
    EXPECT_TRUE(texts.isComplete());
    EXPECT_EQ(foldedTexts(texts, store->entries()), foldedTexts(NotebookSearchTexts(store->entries()), store->entries()));
  }
  EXPECT_EQ(texts.day("2026-03-01"), nullptr);
  const auto* today = texts.day("2026-03-14");
  ASSERT_NE(today, nullptr);
  EXPECT_THAT((*today)[0].folded, ::testing::StartsWith("second"));
}

// Every window's index finds the same folded texts, and a change folds only
// the entry it touched: a new window folds nothing again.
TEST(NotebookSearchTexts, AreMadeOnceForEveryWindowAndKeptAcrossChanges) {
  NotebookHarness h;
  auto store = h.makeStore();
  // Texts long enough to be held apart from their records, so that a text
  // is known by where it lies.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(store->addEntry("A note long enough to be held apart " + std::to_string(i), std::nullopt, false,
                                std::nullopt));

  store->searchTexts().foldAll();
  NotebookIndex first(store->entries());
  first.useSearchTexts(store->searchTexts());
  NotebookIndex second(store->entries());
  second.useSearchTexts(store->searchTexts());
  const auto day = first.day("2026-03-14");
  ASSERT_EQ(day.size(), 3u);
  for (std::size_t i = 0; i < day.size(); ++i) EXPECT_EQ(day[i].texts, second.day("2026-03-14")[i].texts);
  const char* foldedOfFirst = day[0].texts->folded.data();

  ASSERT_TRUE(store->addEntry("Another", std::nullopt, false, std::nullopt));
  ASSERT_TRUE(store->toggleHighlight(store->entries().at("2026-03-14")[2].id));
  NotebookIndex third(store->entries());
  third.useSearchTexts(store->searchTexts());
  EXPECT_EQ(third.day("2026-03-14")[0].texts->folded.data(), foldedOfFirst) << "an untouched entry is not folded again";
  EXPECT_TRUE(third.matches(third.day("2026-03-14")[3], NotebookIndex::fold("ANOTHER")));
}

// Folded a few days at a time, the texts stay right through changes made
// meanwhile: a day already folded follows them, one not folded yet is
// folded as it is when its turn comes.
TEST(NotebookSearchTexts, FoldADayAtATimeAndStayRightThroughChangesMeanwhile) {
  NotebookHarness h;
  auto store = h.makeStore();
  for (int day = 1; day <= 5; ++day) {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(store->appendEntry(NotebookEntry{Uuid::random(), "Day " + std::to_string(day) + " Note", std::nullopt,
                                                   test::berlinTime(2026, 3, day, 8 + i), false, std::nullopt}));
    }
  }
  NotebookSearchTexts& texts = store->searchTexts();
  EXPECT_FALSE(texts.foldSome(3)) << "two days of two entries";
  ASSERT_NE(texts.day("2026-03-02"), nullptr);
  EXPECT_EQ(texts.day("2026-03-03"), nullptr);

  ASSERT_TRUE(store->addEntry("Today AND now", std::nullopt, false, std::nullopt));
  ASSERT_TRUE(store->deleteEntry(store->entries().at("2026-03-01")[0].id));
  ASSERT_TRUE(store->deleteEntry(store->entries().at("2026-03-04")[1].id));
  ASSERT_TRUE(store->toggleHighlight(store->entries().at("2026-03-05")[0].id));
  EXPECT_TRUE(texts.foldSome(100));
  EXPECT_EQ(foldedTexts(texts, store->entries()), foldedTexts(NotebookSearchTexts(store->entries()), store->entries()));
}

// Folded ahead on the pool in several shares, the texts join as if folded
// here, whichever comes first: the pool, a search that folds the shares
// not begun itself, or a change that waits for them before it is made.
TEST(NotebookSearchTexts, FoldedAheadOnThePoolJoinWhateverComesFirst) {
  // Mixed texts, some folded by the full rules, over enough days for two
  // shares.
  const char* texts[] = {"Plain NOTE", "Caf\u00C9 \u201Cquoted\u201D", "\u039F\u0394\u039F\u03A3", "cafe\u0301",
                         "\u0130stanbul"};
  NotebookDays days;
  constexpr std::size_t count = NotebookSearchTexts::aheadShareEntries * 2 + 7;
  for (std::size_t i = 0; i < count; ++i) {
    NotebookEntry entry{Uuid::random(), texts[i % std::size(texts)] + std::string(" ") + std::to_string(i),
                        std::nullopt, test::berlinTime(2025, 1, 1).adding(static_cast<double>(i / 20) * 86400.0),
                        false, std::nullopt};
    if (i % 3 != 0) entry.source = NoteSource{"Firefox \u00C9", std::nullopt, "https://A.example/" + std::to_string(i)};
    days[formatDate(entry.timestamp, "yyyy-MM-dd", test::berlin())].push_back(std::move(entry));
  }

  struct Case {
    const char* name;
    bool poolRunsFirst;
    std::function<void(NotebookStore&)> changeMeanwhile;
  };
  const Case cases[] = {
      {"the pool folds them before the search", true, nullptr},
      {"the search comes before the pool", false, nullptr},
      {"a change comes before the pool",
       false,
       [](NotebookStore& s) {
         ASSERT_TRUE(s.deleteEntry(s.entries().begin()->second.at(0).id));
         ASSERT_TRUE(s.addEntry("NEW today", std::nullopt, false, std::nullopt));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookHarness h;
    h.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
    auto store = h.makeStore();
    NotebookSearchTexts& folded = store->searchTexts();
    FakeBackgroundQueues pool;
    folded.foldAhead(pool);
    EXPECT_EQ(pool.global(QualityOfService::userInitiated).pendingCount(), 2u) << "two shares";
    EXPECT_FALSE(folded.isComplete());
    if (c.poolRunsFirst) pool.drainAll();
    if (c.changeMeanwhile) c.changeMeanwhile(*store);
    folded.foldAll();
    EXPECT_EQ(foldedTexts(folded, store->entries()),
              foldedTexts(NotebookSearchTexts(store->entries()), store->entries()));
    // A share the search or the change folded is not folded again.
    pool.drainAll();
    EXPECT_EQ(foldedTexts(folded, store->entries()),
              foldedTexts(NotebookSearchTexts(store->entries()), store->entries()));
  }
}

// The oldest days are folded first, so a long note at the start of a
// notebook comes before every short one: the room taken for the texts
// still to fold is their bytes, never the long note's size for each of
// them. Folded here or ahead on the pool, the blocks hold what was folded
// and at most one block more.
TEST(NotebookSearchTexts, ReserveTheBytesFoldedWhenTheOldestNoteIsLong) {
  constexpr std::size_t shortNotes = 50000;
  constexpr std::size_t notesPerDay = 50;
  NotebookDays days;
  std::string key;
  const Date oldest = test::berlinTime(2020, 1, 1, 8);
  days[formatDate(oldest, "yyyy-MM-dd", test::berlin())].push_back(
      NotebookEntry{Uuid::random(), std::string(std::size_t{2} << 20, 'L'), std::nullopt, oldest, false, std::nullopt});
  for (std::size_t i = 0; i < shortNotes; ++i) {
    const Date at = oldest.adding(static_cast<double>(i / notesPerDay + 1) * 86400.0);
    if (i % notesPerDay == 0) key = formatDate(at, "yyyy-MM-dd", test::berlin());
    NotebookEntry entry{Uuid::random(), "A short note " + std::to_string(i), std::nullopt, at, false, std::nullopt};
    if (i % 2 == 0) entry.source = NoteSource{"Safari", std::nullopt, "https://example.org/" + std::to_string(i)};
    days[key].push_back(std::move(entry));
  }
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());

  struct Case {
    const char* name;
    bool ahead;
  };
  for (const Case c : {Case{"folded here", false}, Case{"folded ahead on the pool", true}}) {
    SCOPED_TRACE(c.name);
    auto store = h.makeStore();
    NotebookSearchTexts& texts = store->searchTexts();
    FakeBackgroundQueues pool;
    if (c.ahead) {
      texts.foldAhead(pool);
      pool.drainAll();
    }
    texts.foldAll();
    std::size_t folded = 0;
    for (const auto& [day, entries] : store->entries())
      for (const auto& entry : *texts.day(day)) folded += entry.folded.size();
    EXPECT_GT(folded, std::size_t{2} << 20);
    EXPECT_LE(texts.capacity(), folded + TextArena::largestBlock);
  }
}

}  // namespace
}  // namespace wf
