// Folding ahead on real threads while the main thread goes on: the pool
// only reads the entries, and a search, a change or the store's end meets
// the shares wherever they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/notebook/notebook_search_texts.h"
#include "app/notebook/notebook_store.h"
#include "app/notebook/notebook_test_support.h"
#include "platform/base/date_format.h"
#include "platform/posix/thread_queues.h"

namespace wf {
namespace {

// Each case starts the folding and acts straight away, so whether a share is waiting, running or
// done by then is left to timing.
TEST(NotebookSearchTextsOnThreads, MeetSearchesChangesAndTheEndWhereverTheyAre) {
  NotebookDays days;
  // 5000 entries times 4 shares makes 20000, enough for the full number of shares; at 20 a day
  // they span 1000 days.
  const std::size_t count = NotebookSearchTexts::aheadShareEntries * NotebookSearchTexts::aheadShares;
  for (std::size_t i = 0; i < count; ++i) {
    NotebookEntry entry{Uuid::random(), (i % 2 ? "Plain NOTE " : "CAF\u00C9 \u03A3 ") + std::to_string(i),
                        std::nullopt, test::berlinTime(2025, 1, 1).adding(static_cast<double>(i / 20) * 86400.0),
                        false, NoteSource{"Firefox", std::nullopt, "https://A.example/" + std::to_string(i)}};
    days[formatDate(entry.timestamp, "yyyy-MM-dd", test::berlin())].push_back(std::move(entry));
  }
  struct Case {
    const char* name;
    std::function<void(NotebookStore&)> atOnce;
  };
  const Case cases[] = {
      {"a search", [](NotebookStore& s) { s.searchTexts().foldAll(); }},
      {"a change",
       [](NotebookStore& s) {
         ASSERT_TRUE(s.deleteEntry(s.entries().rbegin()->second.at(0).id));
         ASSERT_TRUE(s.addEntry("NEW", std::nullopt, false, std::nullopt));
         s.searchTexts().foldAll();
       }},
      {"the store's end", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::NotebookHarness h;
    h.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
    // Declared before the store, so it is destroyed after it, and the store ends while the pool
    // still exists.
    ThreadQueues pool;
    auto store = h.makeStore();
    store->searchTexts().foldAhead(pool);
    if (!c.atOnce) {
      // The texts belong to the store and go with it, perhaps with shares still under way; nothing
      // is left to compare.
      store.reset();
      continue;
    }
    c.atOnce(*store);
    // The right side is folded afresh from the entries as they are now, without the pool, so a day
    // lost or joined stale shows up.
    EXPECT_EQ(test::foldedTexts(store->searchTexts(), store->entries()),
              test::foldedTexts(NotebookSearchTexts(store->entries()), store->entries()));
  }
}

}  // namespace
}  // namespace wf
