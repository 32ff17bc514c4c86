/*
 * Checks searching, sorting, today-only mode and count texts on small notebooks built in memory.
 * Listings return positions, so helpers turn these back into entry texts, and the expectations are
 * written as texts. Tests that search make the folded texts and attach them to the index first;
 * the sorting and today-only tests use the index alone, since no folded text is read without a
 * search.
 */
#include "app/notebook/notebook_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The id is random, so expectations identify entries by text. Arguments left out give an entry
// with no source, no comment and no highlight.
NotebookEntry entry(std::string text, double timestamp, std::optional<NoteSource> source = std::nullopt,
                    std::optional<std::string> comment = std::nullopt, bool highlighted = false) {
  return NotebookEntry{.id = Uuid::random(),
                       .text = std::move(text),
                       .userComment = std::move(comment),
                       .timestamp = Date{timestamp},
                       .isHighlighted = highlighted,
                       .source = std::move(source)};
}

// Name, bundle identifier and address all differ, so a search case can show which of them is
// looked at.
const NoteSource chrome{"Google Chrome", "com.google.Chrome", "https://news.ycombinator.com/item?id=4711"};
// Has no address, so searching its entry also covers a source with only a name.
const NoteSource pages{"Pages", "com.apple.iWork.Pages", std::nullopt};

// Three days; the texts name themselves.
NotebookDays sampleDays() {
  NotebookDays days;
  days["2026-03-12"] = {entry("old note", 100)};
  // The last two entries spell the same accented letter differently: one precomposed, the other as
  // e followed by the combining acute accent (bytes CC 81). Only normalised texts let one query
  // find both.
  days["2026-03-13"] = {entry("thread on caching", 200, chrome, "worth a look"),
                        entry("café au lait", 210),
                        entry("cafe\xCC\x81 written apart", 220, pages)};
  days["2026-03-14"] = {entry("été", 300), entry("nospace", 310), entry("two words", 320)};
  return days;
}

// Positions are not range-checked, so they must come from an index made from the same days.
std::vector<std::string> texts(const NotebookDays& days, std::string_view key, const std::vector<std::size_t>& at) {
  std::vector<std::string> out;
  for (std::size_t i : at) out.push_back(days.at(std::string(key))[i].text);
  return out;
}

// Relies on the notebook iterating by ascending key: year-month-day keys sort as text in date
// order, so the reversed list is newest first.
std::vector<std::string> sortedKeys(const NotebookDays& days) {
  std::vector<std::string> keys;
  for (const auto& [key, entries] : days) keys.push_back(key);
  std::reverse(keys.begin(), keys.end());
  return keys;
}

// Every text of every day that passes the search, days newest first.
std::vector<std::string> found(const NotebookDays& days, const std::string& search) {
  // The index and the folded texts must both live as long as the listing: it refers to the index,
  // whose entries point into searchTexts.
  NotebookIndex index(days);
  const NotebookSearchTexts searchTexts(days);
  index.useSearchTexts(searchTexts);
  NotebookListing listing(index, sortedKeys(days), {.searchText = search});
  std::vector<std::string> out;
  for (const auto& key : listing.filteredDayKeys())
    for (const auto& text : texts(days, key, listing.filteredEntries(key))) out.push_back(text);
  return out;
}

TEST(NotebookListing, SearchLooksAtTextApplicationAndAddressOnly) {
  struct Case {
    const char* name;
    std::string search;
    std::vector<std::string> texts;
  };
  // Expected texts run from the newest day to the oldest, in stored order inside a day. "cafe"
  // finds nothing because both spellings fold to a single accented letter, which a plain e does
  // not equal. The single space shows that the query is not trimmed: only the texts without a
  // space drop out.
  const Case cases[] = {
      {"nothing typed lists everything", "",
       {"été", "nospace", "two words", "thread on caching", "café au lait", "cafe\xCC\x81 written apart", "old note"}},
      {"an application's name in capitals", "GOOGLE CHROME", {"thread on caching"}},
      {"part of the page's address", "ycombinator.com/item", {"thread on caching"}},
      {"a word only in a comment", "worth", {}},
      {"a bundle identifier", "com.google", {}},
      {"capital letters beyond ASCII", "ÉTÉ", {"été"}},
      {"without its accent", "cafe", {}},
      {"precomposed finds the accent written apart", "café", {"café au lait", "cafe\xCC\x81 written apart"}},
      {"written apart finds the precomposed", "cafe\xCC\x81", {"café au lait", "cafe\xCC\x81 written apart"}},
      {"a single space", " ", {"two words", "thread on caching", "café au lait", "cafe\xCC\x81 written apart",
                               "old note"}},
      {"no match at all", "zebra", {}},
  };
  const NotebookDays days = sampleDays();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found(days, c.search), c.texts);
  }
}

TEST(NotebookListing, WhileSearchingOnlyDaysWithAMatchRemainAndCountTheirMatches) {
  const NotebookDays days = sampleDays();
  NotebookIndex index(days);
  const NotebookSearchTexts searchTexts(days);
  index.useSearchTexts(searchTexts);
  // "caf" stops before the accented letter, so it finds both spellings but not "thread on
  // caching": the day counts 2 of its 3 entries.
  NotebookListing listing(index, sortedKeys(days), {.searchText = "caf"});
  EXPECT_THAT(listing.filteredDayKeys(), ElementsAre("2026-03-13"));
  EXPECT_THAT(listing.displayedDayKeys(), ElementsAre("2026-03-13"));

  auto snapshot = listing.snapshot();
  EXPECT_THAT(snapshot.sidebar, ElementsAre(NotebookListing::SidebarDay{"2026-03-13", 2}));
  ASSERT_EQ(snapshot.sections.size(), 1u);
  EXPECT_EQ(snapshot.sections[0].entries.size(), 2u);

  // With no match anywhere, days disappear from both lists instead of staying with a count of 0.
  NotebookListing none(index, sortedKeys(days), {.searchText = "zebra"});
  EXPECT_THAT(none.snapshot().sidebar, IsEmpty());
  EXPECT_THAT(none.snapshot().sections, IsEmpty());
}

TEST(NotebookListing, SortsInsideEachDayStablyWhileDaysStayNewestFirst) {
  NotebookDays days;
  // The times 10, 30, 20 are not rising, so this day is really sorted rather than reversed or left
  // alone.
  days["2026-03-13"] = {entry("a", 10), entry("b", 30), entry("c", 20)};
  // Stored order b-first; b and c share their timestamp.
  days["2026-03-14"] = {entry("b", 50), entry("c", 50), entry("a", 40), entry("d", 60)};
  struct Case {
    const char* name;
    NotebookSortOrder order;
    bool pinned;
    std::vector<std::string> fourteenth;
    std::vector<std::string> thirteenth;
  };
  // Set before the index is made, because the index copies each flag; a later change to the
  // notebook would not reach it.
  days["2026-03-14"][3].isHighlighted = true;  // d
  days["2026-03-14"][2].isHighlighted = true;  // a
  const NotebookIndex index(days);
  // The times are b 50, c 50, a 40, d 60. In all four rows b stays before c, as ties keep their
  // stored order in both directions. Pinning moves d and a to the front, in the order the time
  // sort gave them, and leaves the other day unchanged because it has no highlights.
  const Case cases[] = {
      {"newest first", NotebookSortOrder::newestFirst, false, {"d", "b", "c", "a"}, {"b", "c", "a"}},
      {"oldest first", NotebookSortOrder::oldestFirst, false, {"a", "b", "c", "d"}, {"a", "c", "b"}},
      {"newest first, highlighted on top", NotebookSortOrder::newestFirst, true, {"d", "a", "b", "c"},
       {"b", "c", "a"}},
      {"oldest first, highlighted on top", NotebookSortOrder::oldestFirst, true, {"a", "d", "b", "c"},
       {"a", "c", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookListing listing(index, sortedKeys(days), {.sortOrder = c.order, .highlightsOnTop = c.pinned});
    EXPECT_THAT(listing.displayedDayKeys(), ElementsAre("2026-03-14", "2026-03-13"));
    EXPECT_EQ(texts(days, "2026-03-14", listing.sortedEntries("2026-03-14")), c.fourteenth);
    EXPECT_EQ(texts(days, "2026-03-13", listing.sortedEntries("2026-03-13")), c.thirteenth);
    // The snapshot takes its own route through the days, so its section must agree with
    // sortedEntries.
    auto snapshot = listing.snapshot();
    ASSERT_EQ(snapshot.sections.size(), 2u);
    EXPECT_EQ(texts(days, "2026-03-14", snapshot.sections[0].entries), c.fourteenth);
  }
}

TEST(NotebookListing, TodayOnlyShowsTodaysSectionEvenWithoutEntries) {
  const NotebookDays days = sampleDays();
  const NotebookIndex index(days);
  struct Case {
    const char* name;
    std::string today;
    std::size_t shown;
  };
  // The second key is not in the sample notebook: its section must still appear under that key,
  // with 0 entries.
  for (const Case& c : {Case{"a day with notes", "2026-03-14", 3}, Case{"a day without notes", "2026-03-15", 0}}) {
    SCOPED_TRACE(c.name);
    NotebookListing listing(index, sortedKeys(days), {.showTodayOnly = true, .todayKey = c.today});
    EXPECT_THAT(listing.displayedDayKeys(), ElementsAre(c.today));
    // The sidebar still lists every day.
    EXPECT_EQ(listing.filteredDayKeys().size(), 3u);
    auto snapshot = listing.snapshot();
    // Today-only narrows the sections to one but leaves all three days in the sidebar.
    EXPECT_EQ(snapshot.sidebar.size(), 3u);
    ASSERT_EQ(snapshot.sections.size(), 1u);
    EXPECT_EQ(snapshot.sections[0].key, c.today);
    EXPECT_EQ(snapshot.sections[0].entries.size(), c.shown);
  }
}

TEST(NotebookListing, AnEmptyNotebookListsNothing) {
  NotebookDays days;
  const NotebookIndex index(days);
  NotebookListing listing(index, {}, {});
  EXPECT_THAT(listing.filteredDayKeys(), IsEmpty());
  EXPECT_THAT(listing.snapshot().sections, IsEmpty());
  // A key the index does not know gives an empty result, not an error.
  EXPECT_THAT(listing.filteredEntries("2026-03-14"), IsEmpty());
}

TEST(NotebookListing, HeadersCountWithoutASingularForm) {
  // A count of 1 is the case where a singular form would show.
  EXPECT_EQ(NotebookListing::entryCountText(1), "1 entries");
  EXPECT_EQ(NotebookListing::entryCountText(12), "12 entries");
}

}  // namespace
}  // namespace wf
