#include "app/notebook/notebook_encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

using test::entryIdA;
using test::entryIdB;
using test::NotebookHarness;
using test::readFile;

std::string joined(const NotebookEncoding::Pieces& pieces) {
  std::string out;
  for (std::string_view piece : pieces.text) out += piece;
  return out;
}

// Entries as a file may hold them, each under its own day (a name for the
// trace, the entry's text in the file).
struct WrittenEntry {
  const char* name;
  std::string json;
};

// Replaced by an id of its own for each entry of the file.
const std::string idA = "%ID%";
const std::string lowerIdB = "3f371127-b019-4006-84bb-d9ee98927e01";

const std::vector<WrittenEntry>& writtenEntries() {
  static const std::vector<WrittenEntry> entries = {
      {"as the store writes it", R"({"id":")" + idA + R"(","text":"plain","timestamp":795350400.5,"isHighlighted":false})"},
      {"a member the store does not know",
       R"({"id":")" + idA + R"(","text":"extra","timestamp":795350400.5,"isHighlighted":false,"pinned":true})"},
      {"a lower-case id", R"({"id":")" + lowerIdB + R"(","text":"lower","timestamp":795350400.5,"isHighlighted":false})"},
      {"a null highlight", R"({"id":")" + idA + R"(","text":"was null","timestamp":795350400.5,"isHighlighted":null})"},
      {"no highlight at all", R"({"id":")" + idA + R"(","text":"none","timestamp":795350400.5})"},
      {"null optionals", R"({"id":")" + idA +
                             R"(","text":"n","userComment":null,"timestamp":795350400.5,"isHighlighted":true,)"
                             R"("source":{"appName":"Notes","bundleIdentifier":null,"url":null}})"},
      {"members in another order", R"({"timestamp":795350400.5,"isHighlighted":false,"text":"order","id":")" + idA +
                                       R"("})"},
      {"white space", R"({ "id" : ")" + idA + R"(", "text" : "spaced", "timestamp" : 795350400.5, "isHighlighted" : false })"},
      {"escapes the store does not write",
       R"({"id":")" + idA + R"(","text":"caf\u00e9 a\/b","timestamp":795350400.5,"isHighlighted":false})"},
      {"a number in another notation", R"({"id":")" + idA + R"(","text":"e","timestamp":7.953504005E8,"isHighlighted":false})"},
      {"a whole number without its fraction", R"({"id":")" + idA + R"(","text":"w","timestamp":795350400,"isHighlighted":false})"},
      {"a repeated member", R"({"id":")" + idA + R"(","text":"first","text":"second","timestamp":1.0,"isHighlighted":false})"},
      {"a full source as the store writes it",
       R"({"id":")" + idA +
           R"(","text":"s","userComment":"why","timestamp":1.5,"isHighlighted":true,"source":{"appName":"Safari",)"
           R"("bundleIdentifier":"com.apple.Safari","url":"https://example.org/a?b=1"}})"},
      {"an extra member in the source", R"({"id":")" + idA +
                                            R"(","text":"s","timestamp":1.5,"isHighlighted":false,)"
                                            R"("source":{"appName":"Notes","x":1}})"},
  };
  return entries;
}

// A file holding every written entry, one day each, with an empty day and a
// day key given twice (the later counts).
std::string fileOfWrittenEntries() {
  auto withId = [](std::string json, std::size_t i) {
    char id[40];
    std::snprintf(id, sizeof id, "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F00%02zu", i);
    if (auto at = json.find("%ID%"); at != std::string::npos) json.replace(at, 4, id);
    return json;
  };
  std::string file = "{\"0000 empty\":[],\"0000 twice\":[" + withId(writtenEntries()[0].json, 99) + "]";
  for (std::size_t i = 0; i < writtenEntries().size(); ++i)
    file += ",\"day " + std::to_string(10 + i) + "\":[" + withId(writtenEntries()[i].json, i) + "]";
  return file + ",\"0000 twice\":[]}";
}

// A save writes the file from the kept pieces and the one changed entry:
// the very bytes a full encoding of the notebook gives, whatever form each
// entry had in the file that was read. A piece kept as read would keep an
// unknown member, a lower-case id or a null.
TEST(NotebookEncoding, ASaveWritesWhatAFullEncodingWrites) {
  struct Change {
    const char* name;
    std::function<NotebookStore::SaveResult(NotebookStore&)> make;
  };
  auto idOfDay = [](NotebookStore& store, const std::string& day) { return store.entries().at(day).at(0).id; };
  const Change changes[] = {
      {"adding", [](NotebookStore& s) { return s.addEntry("new", "a comment", false, std::nullopt); }},
      {"appending to a day that holds an entry as read",
       [](NotebookStore& s) {
         return s.appendEntry(NotebookEntry{Uuid::random(), "appended", std::nullopt, Date{1}, false, std::nullopt});
       }},
      {"highlighting an entry with an unknown member",
       [&](NotebookStore& s) { return s.toggleHighlight(idOfDay(s, "day 11")); }},
      {"highlighting an entry with a lower-case id",
       [&](NotebookStore& s) { return s.toggleHighlight(idOfDay(s, "day 12")); }},
      {"deleting the only entry of a day", [&](NotebookStore& s) { return s.deleteEntry(idOfDay(s, "day 12")); }},
      {"deleting an entry with null optionals", [&](NotebookStore& s) { return s.deleteEntry(idOfDay(s, "day 15")); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    NotebookHarness h;
    h.writeNotebookFile("notebook.json", fileOfWrittenEntries());
    auto store = h.makeStore();
    ASSERT_EQ(store->entries().size(), writtenEntries().size() + 2);
    ASSERT_TRUE(change.make(*store));
    const std::string saved = readFile(h.notebookPath());
    EXPECT_EQ(saved, NotebookFile::encode(store->entries()).value());
    // And again after a second change on top of the first.
    ASSERT_TRUE(store->addEntry("another", std::nullopt, true, std::nullopt));
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
  }
  // What the rules of the file drop is gone after a save.
  NotebookHarness h;
  h.writeNotebookFile("notebook.json", fileOfWrittenEntries());
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("new", std::nullopt, false, std::nullopt));
  const std::string saved = readFile(h.notebookPath());
  for (const char* dropped : {"pinned", ":null", lowerIdB.c_str(), "\\u00e9", "\\/", "\"x\"", " : "})
    EXPECT_EQ(saved.find(dropped), std::string::npos) << dropped;
  EXPECT_NE(saved.find(R"("id":"3F371127-B019-4006-84BB-D9EE98927E01")"), std::string::npos);
  EXPECT_NE(saved.find(R"("text":"was null","timestamp":795350400.5,"isHighlighted":false)"), std::string::npos);
}

// The file on disk changed behind the store's back: a save takes nothing
// from it and writes every entry the store holds, encoded again.
TEST(NotebookEncoding, ASaveAfterTheFileChangedElsewhereWritesTheStoresOwnEntries) {
  struct Case {
    const char* name;
    std::function<void(const NotebookHarness&)> change;
  };
  const Case cases[] = {
      {"a text changed in place",
       [](const NotebookHarness& h) {
         std::string file = readFile(h.notebookPath());
         file.replace(file.find("\"plain\""), 7, "\"PLAIN\"");
         h.writeNotebookFile("notebook.json", file);
       }},
      {"cut short",
       [](const NotebookHarness& h) { h.writeNotebookFile("notebook.json", readFile(h.notebookPath()).substr(0, 40)); }},
      {"removed", [](const NotebookHarness& h) { std::remove(h.notebookPath().c_str()); }},
      {"another notebook", [](const NotebookHarness& h) { h.writeNotebookFile("notebook.json", "{\"2001-01-01\":[]}"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookHarness h;
    h.writeNotebookFile("notebook.json", fileOfWrittenEntries());
    auto store = h.makeStore();
    ASSERT_TRUE(store->addEntry("first", std::nullopt, false, std::nullopt));
    c.change(h);
    ASSERT_TRUE(store->addEntry("second", std::nullopt, false, std::nullopt));
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
    // And the next save takes its pieces from that file again.
    ASSERT_TRUE(store->addEntry("third", std::nullopt, true, std::nullopt));
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
  }
}

// Pieces that could not be taken from the file just loaded mirror nothing:
// the next save encodes every entry the store holds, whatever the change,
// instead of writing the one change into an empty notebook.
TEST(NotebookEncoding, ASaveAfterTheFilesPiecesCouldNotBeTakenWritesEveryNote) {
  struct Change {
    const char* name;
    std::function<NotebookStore::SaveResult(NotebookStore&)> make;
  };
  auto idOf = [](NotebookStore& s, const char* day) { return s.entries().at(day).at(0).id; };
  const Change changes[] = {
      {"adding", [](NotebookStore& s) { return s.addEntry("new", std::nullopt, false, std::nullopt); }},
      {"highlighting", [&](NotebookStore& s) { return s.toggleHighlight(idOf(s, "day 11")); }},
      {"deleting", [&](NotebookStore& s) { return s.deleteEntry(idOf(s, "day 12")); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    NotebookHarness h;
    h.writeNotebookFile("notebook.json", fileOfWrittenEntries());
    h.adopt = [](const NotebookDays&, std::string_view, const NotebookEncoding::Spans&)
        -> std::expected<NotebookEncoding, EncodeError> { return std::unexpected(EncodeError{"refused", "test"}); };
    auto store = h.makeStore();
    ASSERT_EQ(store->entries().size(), writtenEntries().size() + 2);
    ASSERT_TRUE(change.make(*store));
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
    EXPECT_EQ(NotebookFile::decode(readFile(h.notebookPath())).value().size(), store->entries().size());
    // The pieces are those of the file written from then on.
    ASSERT_TRUE(store->addEntry("another", std::nullopt, true, std::nullopt));
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
  }
}

// A start does not learn the file's pieces: the first save takes them from
// the file as it is then, once, and writes what a full encoding writes,
// whatever became of the file since the load.
TEST(NotebookEncoding, TheFirstSaveTakesTheLoadedFilesPieces) {
  static int adoptions = 0;
  struct Case {
    const char* name;
    std::function<void(const NotebookHarness&)> change;
    // None without a file to take them from.
    int adoptions;
  };
  const Case cases[] = {
      {"the file as loaded", [](const NotebookHarness&) {}, 1},
      {"a text changed in place",
       [](const NotebookHarness& h) {
         std::string file = readFile(h.notebookPath());
         file.replace(file.find("\"plain\""), 7, "\"PLAIN\"");
         h.writeNotebookFile("notebook.json", file);
       },
       1},
      {"cut short",
       [](const NotebookHarness& h) { h.writeNotebookFile("notebook.json", readFile(h.notebookPath()).substr(0, 40)); }, 1},
      {"removed", [](const NotebookHarness& h) { std::remove(h.notebookPath().c_str()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookHarness h;
    h.writeNotebookFile("notebook.json", fileOfWrittenEntries());
    h.adopt = [](const NotebookDays& days, std::string_view file, const NotebookEncoding::Spans& spans) {
      ++adoptions;
      return NotebookEncoding::adopt(days, file, spans);
    };
    adoptions = 0;
    auto store = h.makeStore();
    ASSERT_EQ(store->entries().size(), writtenEntries().size() + 2);
    EXPECT_EQ(adoptions, 0);
    c.change(h);
    ASSERT_TRUE(store->addEntry("first", std::nullopt, false, std::nullopt));
    EXPECT_EQ(adoptions, c.adoptions);
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
    ASSERT_TRUE(store->toggleHighlight(store->entries().at("day 12").at(0).id));
    EXPECT_EQ(adoptions, c.adoptions);
    EXPECT_EQ(readFile(h.notebookPath()), NotebookFile::encode(store->entries()).value());
  }
}

// Pieces equal to the store's own encoding lie in the file read, which is
// not kept: they are taken from the file again, and only from a file that
// still holds them.
TEST(NotebookEncoding, TakesPiecesFromTheFileOnlyWhereTheyAreTheEncodingItself) {
  NotebookDays days;
  days["2026-03-13"] = {NotebookEntry{*Uuid::parse(entryIdA), "one", std::nullopt, Date{1}, false, std::nullopt},
                        NotebookEntry{*Uuid::parse(entryIdB), "two", "c", Date{2.5}, true,
                                      NoteSource{"Notes", std::nullopt, "https://a.example"}}};
  days["2026-03-14"] = {};
  const std::string canonical = NotebookFile::encode(days).value();

  struct Spans final : NotebookFile::Visitor {
    NotebookDays days;
    NotebookEncoding::Spans spans;
    const char* start;
    std::string key;
    explicit Spans(const std::string& file) : start(file.data()) {}
    void day(const std::string& k) override {
      key = k;
      days[k].clear();
      spans[k].clear();
    }
    void entry(NotebookEntry& entry, std::string_view bytes) override {
      days[key].push_back(std::move(entry));
      spans[key].push_back({static_cast<std::size_t>(bytes.data() - start), bytes.size()});
    }
  };
  auto adopted = [](const std::string& file) {
    Spans visitor(file);
    EXPECT_TRUE(NotebookFile::decode(file, visitor).has_value());
    return NotebookEncoding::adopt(visitor.days, file, visitor.spans).value();
  };

  NotebookEncoding kept = adopted(canonical);
  EXPECT_EQ(kept.piecesInFile(), 2u);
  EXPECT_EQ(joined(kept.pieces(canonical)), canonical);

  // The same notebook written with white space has no piece in the file.
  std::string spaced = canonical;
  for (std::size_t at = spaced.find(','); at != std::string::npos; at = spaced.find(',', at + 2)) spaced.insert(at + 1, " ");
  NotebookEncoding encoded = adopted(spaced);
  EXPECT_EQ(encoded.piecesInFile(), 0u);
  EXPECT_TRUE(encoded.isHeldBy(""));
  EXPECT_EQ(joined(encoded.pieces({})), canonical);

  // A file changed since it was read holds the pieces only where every
  // piece is in its place with its bytes.
  auto changed = [&](std::string_view from, std::string_view to) {
    std::string file = canonical;
    file.replace(file.find(from), from.size(), to);
    return file;
  };
  struct Case {
    const char* name;
    std::string file;
    bool holds;
  };
  const Case cases[] = {
      {"as read", canonical, true},
      {"a day's key changed (not taken from the file)", changed("2026-03-14", "2026-03-15"), true},
      {"a text changed in length", changed("\"one\"", "\"uno!\""), false},
      {"a text changed in place", changed("\"two\"", "\"owt\""), false},
      {"moved on by white space", changed("{\"2026", "{ \"2026"), false},
      {"cut short", canonical.substr(0, canonical.size() / 2), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kept.isHeldBy(c.file), c.holds);
  }

  // After a change every piece lies in the file written with it.
  std::string piece;
  ASSERT_TRUE(days["2026-03-13"][1].encode(piece));
  const auto change = NotebookEncoding::Change::replace("2026-03-13", 0, piece);
  const NotebookEncoding::Pieces pieces = kept.pieces(canonical, &change);
  const std::string written = joined(pieces);
  kept.apply(change, pieces);
  days["2026-03-13"][0] = days["2026-03-13"][1];
  EXPECT_EQ(written, NotebookFile::encode(days).value());
  EXPECT_EQ(kept.piecesInFile(), 2u);
  EXPECT_FALSE(kept.isHeldBy(canonical));
  EXPECT_EQ(joined(kept.pieces(written)), written);
}

// A change is seen in the pieces before it is made, in its place: a new
// day among the others, the last entry of a day taking its day with it.
TEST(NotebookEncoding, ShowsAChangeInItsPlaceBeforeItIsMade) {
  NotebookDays days;
  auto entry = [](const char* text) {
    return NotebookEntry{Uuid::random(), text, std::nullopt, Date{1}, false, std::nullopt};
  };
  days["b"] = {entry("b1"), entry("b2")};
  days["d"] = {entry("d1")};
  NotebookEncoding encoding = NotebookEncoding::of(days).value();
  auto pieceOf = [](const NotebookEntry& e) {
    std::string piece;
    EXPECT_TRUE(e.encode(piece));
    return piece;
  };

  struct Case {
    const char* name;
    NotebookEncoding::Change change;
    std::function<void(NotebookDays&)> made;
  };
  const NotebookEntry a1 = entry("a1"), c1 = entry("c1"), e1 = entry("e1"), b3 = entry("b3"), b9 = entry("b9");
  const Case cases[] = {
      {"a new first day", NotebookEncoding::Change::append("a", 0, pieceOf(a1)), [&](NotebookDays& d) { d["a"] = {a1}; }},
      {"a new day between", NotebookEncoding::Change::append("c", 0, pieceOf(c1)), [&](NotebookDays& d) { d["c"] = {c1}; }},
      {"a new last day", NotebookEncoding::Change::append("e", 0, pieceOf(e1)), [&](NotebookDays& d) { d["e"] = {e1}; }},
      {"an entry at a day's end", NotebookEncoding::Change::append("b", 2, pieceOf(b3)),
       [&](NotebookDays& d) { d["b"].push_back(b3); }},
      {"an entry replaced", NotebookEncoding::Change::replace("b", 1, pieceOf(b9)), [&](NotebookDays& d) { d["b"][1] = b9; }},
      {"an entry removed", NotebookEncoding::Change::remove("b", 0),
       [&](NotebookDays& d) { d["b"].erase(d["b"].begin()); }},
      {"the last entry of a day removed", NotebookEncoding::Change::remove("d", 0), [&](NotebookDays& d) { d.erase("d"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookDays after = days;
    c.made(after);
    const std::string expected = NotebookFile::encode(after).value();
    EXPECT_EQ(joined(encoding.pieces({}, &c.change)), expected);
    // Once made, every piece lies in the file that was written with it.
    NotebookEncoding applied = NotebookEncoding::of(days).value();
    applied.apply(c.change, applied.pieces({}, &c.change));
    EXPECT_TRUE(applied.isHeldBy(expected));
    EXPECT_EQ(joined(applied.pieces(expected)), expected);
  }
  EXPECT_EQ(joined(encoding.pieces({})), NotebookFile::encode(days).value()) << "nothing made before apply";
}

// A change of an entry the pieces do not have is a fault of the caller, met
// at once rather than by a write of the wrong file later.
TEST(NotebookEncoding, RefusesAChangeOfAnEntryItDoesNotHave) {
  NotebookDays days;
  days["b"] = {NotebookEntry{Uuid::random(), "b1", std::nullopt, Date{1}, false, std::nullopt}};
  struct Case {
    const char* name;
    NotebookEncoding::Change change;
  };
  const Case cases[] = {
      {"a removal from a day it does not have", NotebookEncoding::Change::remove("a", 0)},
      {"a removal past a day's end", NotebookEncoding::Change::remove("b", 1)},
      {"a replacement in a day it does not have", NotebookEncoding::Change::replace("a", 0, "{}")},
      {"a replacement past a day's end", NotebookEncoding::Change::replace("b", 1, "{}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotebookEncoding encoding = NotebookEncoding::of(days).value();
    const NotebookEncoding::Pieces written = encoding.pieces({}, &c.change);
    EXPECT_THROW(encoding.apply(c.change, written), std::out_of_range);
  }
}

}  // namespace
}  // namespace wf
