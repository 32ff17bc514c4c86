/*
 * Runs loadNotebookEntries on JSON put together by small helpers: object() writes one note, file()
 * groups notes into days, and texts() reduces a result to the note texts, which name the notes and
 * so show both selection and order. Two tables cover the order of selection and malformed input.
 * The tests after them cover a very long note, a repeated day key and optional members.
 */
#include "widget/load_notebook_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

namespace wf {
namespace {

// An entry object whose text names it; its id is made from its number.
struct Note {
  int number;
  double timestamp;
  bool highlighted = false;
  // Pasted unescaped just before the closing brace, so it must be valid JSON members as it stands.
  std::string extra = {};  // further members, with a leading comma
};

std::string idOf(int number) {
  char text[40];
  // Pads the number to the twelve digits of the last UUID group: 7 ends in 000000000007. The 36
  // characters and the terminator fit in the 40 bytes.
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
  return text;
}

std::string object(const Note& note) {
  // std::to_string writes a double with six decimals, so 10 becomes 10.000000 and finer
  // differences between timestamps would be lost. The highlight member is left out when false,
  // which makes plain notes exercise the missing-member case as well.
  return R"({"id":")" + idOf(note.number) + R"(","text":"note )" + std::to_string(note.number) +
         R"(","timestamp":)" + std::to_string(note.timestamp) + (note.highlighted ? R"(,"isHighlighted":true)" : "") +
         note.extra + "}";
}

// One day per group, in the order given.
std::string file(const std::vector<std::pair<std::string, std::vector<Note>>>& days) {
  std::string text = "{";
  for (std::size_t d = 0; d < days.size(); ++d) {
    if (d) text += ",";
    // Keys are written as given, without escaping. Since the groups are a vector and not a map, a
    // case decides the order of the days and may use keys that are not dates.
    text += "\"" + days[d].first + "\":[";
    for (std::size_t i = 0; i < days[d].second.size(); ++i) {
      if (i) text += ",";
      text += object(days[d].second[i]);
    }
    text += "]";
  }
  return text + "}";
}

std::vector<std::string> texts(const std::vector<WidgetNotebookEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& entry : entries) result.push_back(entry.text);
  return result;
}

// Ten notes over two days: note 10 is the newest, note 1 the oldest.
std::string tenNotes(const std::vector<int>& highlighted) {
  std::vector<Note> first, second;
  for (int n = 1; n <= 10; ++n) {
    // Timestamps rise with the number: note 3 gets 3000. The file therefore lists its notes oldest
    // first, and a result that is newest first cannot come from file order.
    Note note{n, 1000.0 * n, std::find(highlighted.begin(), highlighted.end(), n) != highlighted.end()};
    (n <= 5 ? first : second).push_back(note);
  }
  return file({{"2026-03-13", first}, {"2026-03-14", second}});
}

// Pins the order of the steps: sort, cut, then move highlights forward. With 10 and 8 highlighted
// and a count of 3, the cut keeps 10, 9, 8 and the move gives 10, 8, 9. With only 7 highlighted,
// the cut drops it, and its highlight must not bring it back.
TEST(WidgetEntrySelection, NewestFirstCutThenHighlightedFirst) {
  struct Case {
    const char* name;
    std::string data;
    std::size_t count;
    std::vector<std::string> shown;
  };
  // The rows with equal timestamps depend on both steps being stable. For 5 and 3 at time 50,
  // highlighted, and 4 at time 60, sorting gives 4, 5, 3 and the move gives 5, 3, 4; an unstable
  // step could swap 5 and 3.
  const Case cases[] = {
      {"medium, two of the newest three highlighted", tenNotes({10, 8}), 3, {"note 10", "note 8", "note 9"}},
      {"medium, only the fourth newest highlighted", tenNotes({7}), 3, {"note 10", "note 9", "note 8"}},
      {"small shows the newest though not highlighted", tenNotes({9}), 1, {"note 10"}},
      {"small shows the newest highlighted one", tenNotes({10}), 1, {"note 10"}},
      {"large with four entries shows all, highlighted first",
       file({{"2026-03-14", {{1, 10}, {2, 20, true}, {3, 30}, {4, 40, true}}}}), 6,
       {"note 4", "note 2", "note 3", "note 1"}},
      {"large keeps six of ten", tenNotes({}), 6, {"note 10", "note 9", "note 8", "note 7", "note 6", "note 5"}},
      {"days are merged whatever their keys say",
       file({{"2026-03-14", {{1, 10}}}, {"not a date", {{2, 30}}}, {"2026-03-12", {{3, 20}}}}), 3,
       {"note 2", "note 3", "note 1"}},
      {"equal timestamps keep the file's order", file({{"2026-03-14", {{5, 50}, {3, 50}, {4, 50}}}}), 3,
       {"note 5", "note 3", "note 4"}},
      {"equal timestamps, both highlighted, keep the file's order",
       file({{"2026-03-14", {{5, 50, true}, {3, 50, true}, {4, 60}}}}), 3, {"note 5", "note 3", "note 4"}},
      {"an empty day array is accepted", file({{"2026-03-14", {}}, {"2026-03-15", {{1, 5}}}}), 3, {"note 1"}},
      {"count zero shows nothing", tenNotes({}), 0, {}},
      {"negative timestamps are older", file({{"2026-03-14", {{1, -5}, {2, 0}}}}), 3, {"note 2", "note 1"}},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure message, since the rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(texts(loadNotebookEntries(c.data, c.count)), c.shown);
  }
}

// An empty result looks the same whether the file was refused or had nothing to show. Several rows
// therefore put a valid note beside the fault: it would appear if the reader merely skipped the
// bad part.
TEST(WidgetEntrySelection, AnyFaultAnywhereGivesNoEntries) {
  const std::string good = object({1, 10});
  struct Case {
    const char* name;
    std::optional<std::string> data;
  };
  const Case cases[] = {
      {"no data", std::nullopt},
      {"zero bytes", ""},
      {"an empty object", "{}"},
      {"not JSON", "{\"2026-03-14\":["},
      {"an array at the top", "[" + good + "]"},
      {"a day that is not an array", R"({"2026-03-14":{}})"},
      {"an entry without text", R"({"a":[)" + good + R"(],"b":[{"id":")" + idOf(2) + R"(","timestamp":1}]})"},
      {"an entry without id", R"({"a":[)" + good + R"(,{"text":"x","timestamp":1}]})"},
      {"an id that is not a UUID", R"({"a":[)" + good + R"(,{"id":"nope","text":"x","timestamp":1}]})"},
      {"an entry without timestamp", R"({"a":[)" + good + R"(,{"id":")" + idOf(2) + R"(","text":"x"}]})"},
      {"a timestamp as a string", R"({"a":[{"id":")" + idOf(2) + R"(","text":"x","timestamp":"1"}]})"},
      {"a source without appName", R"({"a":[)" + object({2, 5, false, R"(,"source":{"url":"u"})"}) + "]}"},
      {"a source that is not an object", R"({"a":[)" + object({2, 5, false, R"(,"source":"Safari")"}) + "]}"},
      {"a highlight that is not a Boolean", R"({"a":[)" + object({2, 5, false, R"(,"isHighlighted":1)"}) + "]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Missing data returns before any decoding, while zero bytes do reach the decoder, so the two
    // are passed as different inputs.
    if (c.data) {
      EXPECT_TRUE(loadNotebookEntries(std::string_view(*c.data), 6).empty());
    } else {
      EXPECT_TRUE(loadNotebookEntries(std::nullopt, 6).empty());
    }
  }
}

// Of a file with a long note, every entry is still read and checked, and
// the one shown keeps only what the widget can show of it.
TEST(WidgetEntrySelection, ALongNoteIsReadWholeAndKeptCut) {
  // The loop adds 11 bytes at a time and stops at 2,000,009, the first multiple of 11 that is not
  // below two million.
  std::string words;
  while (words.size() < 2'000'000) words += "many words ";
  const std::string longNote = R"({"id":")" + idOf(7) + R"(","text":")" + words + R"(","timestamp":70})";
  const std::string others = file({{"2026-03-14", {{1, 10}, {2, 20}}}});
  // Dropping the opening brace of the second file lets its day follow the long note's day inside
  // one object. At time 70 the long note is the newest and comes first.
  auto entries = loadNotebookEntries(R"({"2026-03-15":[)" + longNote + "]," + others.substr(1), 3);
  // Stops the test here on a wrong size, because the lines below index into the result.
  ASSERT_EQ(texts(entries).size(), 3u);
  EXPECT_TRUE(entries[0].text.starts_with("many words many words"));
  // A loose bound: it shows that the two megabytes were cut without fixing the exact length kept.
  EXPECT_LT(entries[0].text.size(), 20'000u);
  EXPECT_EQ(texts(entries)[1], "note 2");

  // A damaged entry after it still empties the widget.
  EXPECT_TRUE(loadNotebookEntries(R"({"a":[)" + longNote + R"(],"b":[{"id":"x"}]})", 3).empty());
}

// A day key given twice counts once, with its last array, as the notebook
// store reads it; so does a failure inside the array that no longer counts.
TEST(WidgetEntrySelection, ADayGivenTwiceCountsWithItsLastArray) {
  // The first "d" holds note 1, the newest of all, and a broken entry. If that array still
  // counted, note 1 would lead the result or the fault would empty it; with the last array alone,
  // note 3 at 20 comes before note 2 at 10.
  const std::string twice = R"({"d":[)" + object({1, 30}) + R"(,{"id":"broken"}],"e":[)" + object({2, 10}) +
                            R"(],"d":[)" + object({3, 20}) + "]}";
  EXPECT_EQ(texts(loadNotebookEntries(twice, 6)), (std::vector<std::string>{"note 3", "note 2"}));
}

TEST(WidgetEntrySelection, OptionalMembersDecodeAsNone) {
  // The first entry has null for two members, lacks isHighlighted and carries an extra "pinned"
  // that must not make decoding fail. The second fills the optional members in. Timestamps 5 and 4
  // fix their order, so the indexes below are certain.
  const std::string data = R"({"d":[{"id":")" + idOf(1) +
                           R"(","text":"plain","timestamp":5,"userComment":null,"source":null,"pinned":true},)" +
                           R"({"id":")" + idOf(2) +
                           R"(","text":"full","timestamp":4,"userComment":"c","isHighlighted":false,)" +
                           R"("source":{"appName":"Safari","bundleIdentifier":"com.apple.Safari","url":"https://e.org"}}]})";
  auto entries = loadNotebookEntries(std::string_view(data), 6);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "plain");
  EXPECT_FALSE(entries[0].isHighlighted);
  EXPECT_EQ(entries[0].userComment, std::nullopt);
  EXPECT_EQ(entries[0].source, std::nullopt);
  // The id must come back as the same text after being parsed.
  EXPECT_EQ(entries[0].id.string(), idOf(1));
  EXPECT_EQ(entries[1].userComment, "c");
  EXPECT_EQ(entries[1].source, (WidgetNoteSource{"Safari", "com.apple.Safari", "https://e.org"}));
  EXPECT_EQ(entries[1].timestamp, Date{4});
}

}  // namespace
}  // namespace wf
