/*
 * Tests the notebook file from its bytes up to what the store does with a damaged one. The first
 * group decodes and encodes texts in memory and compares values or exact bytes. The next reads
 * real files, folders and links in a temporary directory and checks the kind of failure. The
 * damage tests put a broken file in place, start a store on it and look at what is left on disk.
 * Nearly all of them build on one sample notebook, which they decode whole, cut short or change in
 * one spot.
 */
#include "app/notebook/notebook_file.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_store.h"
#include "app/notebook/notebook_test_support.h"
#include "platform/base/diagnostics.h"
#include "tests/support/memory_mappings.h"

namespace wf {
namespace {

using test::NotebookHarness;
using test::pathExists;
using test::readFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::entryIdA;
using test::entryIdB;

// The text goes into the JSON as it stands, so a caller must escape it or break it on purpose.
// `extra` holds further members and starts with its own comma.
std::string entry(const char* id, const std::string& text, const std::string& extra = "") {
  return std::string(R"({"id":")") + id + R"(","text":")" + text + R"(","timestamp":795350400.5)" + extra + "}";
}

// A notebook with every kind of member, as the application writes it.
const std::string& validNotebook() {
  static const std::string text =
      std::string(R"({"2026-03-13":[)") + entry(entryIdA, "plain") + "," +
      entry(entryIdB, "caf\xC3\xA9 \\\"quoted\\\" \\u00e9",
            R"(,"userComment":"why","isHighlighted":true,"source":{"appName":"Safari","bundleIdentifier":)"
            R"("com.apple.Safari","url":"https://example.org/?a=1&b=2"})") +
      R"(],"2026-03-14":[)" + entry(entryIdA, "a copy of an id", R"(,"source":{"appName":"Notes"})") + "]}\n";
  return text;
}

TEST(NotebookFile, ReadsOneObjectOfDaysOrNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    bool decodes;
  };
  // The rules shown here: white space and a leading byte order mark are allowed, any string can be
  // a key, and one bad entry refuses the whole file. Zero bytes are an error, not an empty
  // notebook. The case with the NUL byte passes its length, 9, because a string made from a bare
  // literal would end at the NUL and lose the closing brace.
  const Case cases[] = {
      {"an empty object is an empty notebook", "{}", true},
      {"white space and a byte order mark", "\xEF\xBB\xBF \n{ \"d\" : [ ] }\n", true},
      {"any text is a day key", R"({"not a date":[],"":[]})", true},
      {"the written notebook", validNotebook(), true},
      {"zero bytes", "", false},
      {"an array", "[]", false},
      {"null", "null", false},
      {"a day that is an object", R"({"d":{}})", false},
      {"a day that is null", R"({"d":null})", false},
      {"an entry that is a number", R"({"d":[1]})", false},
      {"text after the object", "{} {}", false},
      {"invalid UTF-8 in a text", "{\"d\":[" + entry(entryIdA, "bad \xFF byte") + "]}", false},
      {"an overlong UTF-8 sequence", "{\"d\":[" + entry(entryIdA, "\xC0\xAF") + "]}", false},
      {"an unpaired surrogate escape", "{\"d\":[" + entry(entryIdA, "\\ud800") + "]}", false},
      {"a NUL byte between members", std::string("{\"d\":[]\0}", 9), false},
      {"one bad entry among good ones", "{\"d\":[" + entry(entryIdA, "ok") + R"(,{"id":"x","text":"","timestamp":1}]})",
       false},
      {"nested far too deep", std::string(100000, '[') + std::string(100000, ']'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto days = NotebookFile::decode(c.bytes);
    // The description is added to the message just when decoding failed, as there is no error to
    // ask otherwise.
    EXPECT_EQ(days.has_value(), c.decodes) << (days ? "" : days.error().description());
  }
}

TEST(NotebookFile, KeepsEveryCopyOfAnIdAndEveryEmptyDay) {
  auto days = NotebookFile::decode(std::string(R"({"d":[)") + entry(entryIdA, "one") + "," + entry(entryIdA, "two") +
                                   R"(],"e":[],"f":[)" + entry(entryIdA, "three") + "]}");
  ASSERT_TRUE(days.has_value());
  // An id may repeat within a day and across days; nothing is merged or dropped.
  EXPECT_THAT(test::allTexts(*days), ElementsAre("one", "two", "three"));
  EXPECT_EQ(days->at("e").size(), 0u);
  auto written = NotebookFile::encode(*days);
  ASSERT_TRUE(written.has_value());
  auto again = NotebookFile::decode(*written);
  ASSERT_TRUE(again.has_value());
  EXPECT_THAT(test::allTexts(*again), ElementsAre("one", "two", "three"));
  // "e" has no entries to show up among the texts, so the key itself is looked for.
  EXPECT_TRUE(again->contains("e"));
}

TEST(NotebookFile, WritesCompactTextThatReadsBackTheSame) {
  auto days = NotebookFile::decode(validNotebook());
  ASSERT_TRUE(days.has_value());
  auto written = NotebookFile::encode(*days);
  ASSERT_TRUE(written.has_value());
  // These three searches work because none of the sample's own strings holds a line break, a tab,
  // a quote followed by a colon and a space, or the word null. A hit could only come from the
  // layout. The input did end in a line break, which the written text must not carry over.
  EXPECT_EQ(written->find_first_of("\n\t"), std::string::npos);
  EXPECT_EQ(written->find("\": "), std::string::npos);
  EXPECT_EQ(written->find("null"), std::string::npos);
  auto again = NotebookFile::decode(*written);
  ASSERT_TRUE(again.has_value());
  // Encoding what was read back must give the same bytes, so writing settles after the first time.
  EXPECT_EQ(NotebookFile::encode(*again).value(), *written);
  EXPECT_EQ(NotebookFile::encode({}).value(), "{}");
}

// The file's bytes are fixed, not only what they read back as: a save takes
// unchanged entries from the file only where their bytes are exactly these.
TEST(NotebookFile, WritesDaysInKeyOrderEntriesInTheirOrderWithNothingBetween) {
  // The 14th is put in before the 13th, yet the 13th must be written first: the order comes from
  // the keys, not from when a day was added.
  NotebookDays days;
  days["2026-03-14"] = {
      NotebookEntry{*Uuid::parse(entryIdA), "one", std::nullopt, Date{1.5}, false, std::nullopt},
      NotebookEntry{*Uuid::parse(entryIdB), "two \"q\"", "why", Date{-2}, true,
                    NoteSource{"Safari", "com.apple.Safari", "https://example.org/a"}},
  };
  days["2026-03-13"] = {NotebookEntry{*Uuid::parse(entryIdB), "three", std::nullopt, Date{0}, false,
                                      NoteSource{"Notes", std::nullopt, std::nullopt}}};
  // Sorts last, as "e" comes after the digits, and shows that a key is escaped like any other
  // string and that an empty day is written as [].
  days["empty \"day\""] = {};
  const std::string a = std::string(R"("id":")") + entryIdA + "\"";
  const std::string b = std::string(R"("id":")") + entryIdB + "\"";
  // Whole numbers keep a fraction in the file: Date{-2} is written as -2.0 and Date{0} as 0.0. The
  // comment, when there is one, stands between the text and the timestamp.
  EXPECT_EQ(NotebookFile::encode(days).value(),
            R"({"2026-03-13":[{)" + b +
                R"(,"text":"three","timestamp":0.0,"isHighlighted":false,"source":{"appName":"Notes"}}],)"
            R"("2026-03-14":[{)" + a + R"(,"text":"one","timestamp":1.5,"isHighlighted":false},{)" + b +
            R"(,"text":"two \"q\"","userComment":"why","timestamp":-2.0,"isHighlighted":true,)"
            R"("source":{"appName":"Safari","bundleIdentifier":"com.apple.Safari","url":"https://example.org/a"}}],)"
            R"("empty \"day\"":[]})");
}

// The records of a large notebook are ordinary allocations: decoding it
// leaves no large-page advice on the heap, where it would stay for
// whatever the heap holds next.
TEST(NotebookFile, DecodingALargeNotebookLeavesNoLargePageAdviceOnTheHeap) {
  std::string bytes = R"({"2026-03-13":[)";
  // An entry comes to 279 bytes: 200 of text, 36 of id, 11 of timestamp and 32 of names and
  // punctuation. With the commas that makes about 2.8 million bytes, well over the 2 MiB
  // (2,097,152) checked below.
  for (int i = 0; i < 10000; ++i) bytes += (i == 0 ? "" : ",") + entry(entryIdA, std::string(200, 'n'));
  bytes += "]}";
  ASSERT_GT(bytes.size(), std::size_t{2} << 20);
  // Kept in a variable so that the records are still in memory while the mappings are looked at.
  const auto days = NotebookFile::decode(bytes);
  ASSERT_TRUE(days);
  EXPECT_EQ(days->at("2026-03-13").size(), 10000u);
  // Linux gives the name "[heap]" to the area that grows with the program break; other mappings
  // are passed over.
  for (const test::MemoryMapping& mapping : test::memoryMappings()) {
    if (mapping.name == "[heap]") {
      EXPECT_EQ(mapping.largePageAdvice(), "") << std::hex << mapping.begin;
    }
  }
}

TEST(NotebookFile, TellsAMissingFileFromADamagedOneFromOneThatCannotBeRead) {
  using Kind = NotebookFile::ReadFailure::Kind;
  test::TempDir dir;
  dir.write("good.json", validNotebook());
  dir.write("bad.json", "{");
  // A regular file used as a folder in the table below: opening a path beneath it fails with
  // ENOTDIR, which counts as absent just as ENOENT does.
  dir.write("a-file", "");
  dir.mkdir("folder.json");
  // A link to itself. Following it fails with a system error other than the two that mean absent,
  // so it must come out as unreadable.
  ASSERT_EQ(::symlink("loop.json", (dir / "loop.json").c_str()), 0);
  // A relative target is looked up from the link's own folder, so this one leads to good.json
  // beside it.
  ASSERT_EQ(::symlink("good.json", (dir / "link.json").c_str()), 0);

  std::string bytes;
  ASSERT_TRUE(NotebookFile::read(dir / "good.json", &bytes).has_value());
  // The caller gets the bytes exactly as they are on disk, the final line break included.
  EXPECT_EQ(bytes, validNotebook());
  EXPECT_TRUE(NotebookFile::read(dir / "link.json").has_value());

  struct Case {
    const char* name;
    std::string path;
    Kind kind;
  };
  const Case cases[] = {
      {"no file", dir / "none.json", Kind::absent},
      {"a file where a folder should be", dir / "a-file/notebook.json", Kind::absent},
      {"content that does not decode", dir / "bad.json", Kind::damaged},
      {"a folder", dir / "folder.json", Kind::damaged},
      {"a link that cannot be followed", dir / "loop.json", Kind::unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto days = NotebookFile::read(c.path);
    ASSERT_FALSE(days.has_value());
    EXPECT_EQ(days.error().kind, c.kind);
  }
}

// What the store does with a damaged notebook: it loads what decodes, moves
// the rest aside byte for byte, and never writes over it.
void expectLoadedOrMovedAside(NotebookHarness& h, const std::string& bytes, bool expectLoaded) {
  // Empties the folder so that one harness can serve many inputs; a file moved aside in an earlier
  // round would upset the count of one below.
  for (const auto& name : h.directoryListing()) std::filesystem::remove_all(h.directory() + "/" + name);
  h.writeNotebookFile("notebook.json", bytes);
  DiagnosticCapture capture;
  // The notebook must be in place before this line, since making the store is what loads it or
  // moves it aside.
  auto store = h.makeStore();
  auto quarantined = h.quarantinedFiles();
  if (expectLoaded) {
    EXPECT_THAT(quarantined, IsEmpty());
    // Loading does not rewrite the file in the encoder's layout, and the backup gets the same
    // bytes, not a fresh encoding.
    EXPECT_EQ(readFile(h.notebookPath()), bytes);
    EXPECT_EQ(readFile(h.backupPath()), bytes);
    return;
  }
  EXPECT_THAT(store->entries(), IsEmpty());
  // ASSERT, because the next line takes the first element.
  ASSERT_EQ(quarantined.size(), 1u);
  EXPECT_EQ(readFile(h.directory() + "/" + quarantined[0]), bytes);
  // Nothing stands in for the damaged file yet: no empty notebook is written in its place, and the
  // bad bytes do not reach the backup.
  EXPECT_FALSE(pathExists(h.notebookPath()));
  EXPECT_FALSE(pathExists(h.backupPath()));
}

TEST(NotebookFileDamage, EveryTruncationLoadsOrIsMovedAside) {
  NotebookHarness h;
  const std::string& full = validNotebook();
  // Runs from an empty file up to and including the full length, where the cut is the whole text.
  for (std::size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = full.substr(0, length);
    // Only the whole file, with or without its final line break, decodes.
    expectLoadedOrMovedAside(h, cut, length >= full.size() - 1);
  }
}

TEST(NotebookFileDamage, CorruptionsLoadOrAreMovedAside) {
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const std::string& good = validNotebook();
  auto replaced = [&](const std::string& from, const std::string& to) {
    // Starts from a fresh copy of the good text and changes the first match alone. Replacing
    // entryIdA therefore touches the first day's entry and leaves the second day's copy as it was.
    std::string text = good;
    auto at = text.find(from);
    // Names the text that was not found; replace() would then throw, as its position lies past the
    // end.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The first two cases show what is tolerated: one id in two days, and an id in lower case. The
  // misspelt "timestamq" fails in a roundabout way: an unknown member is passed over, so the entry
  // ends up without its required timestamp. The source whose "appName" became "name" fails
  // likewise. 1e999 is a well-formed JSON number, but no double can hold it.
  const Case cases[] = {
      {"duplicate ids", good, true},
      {"a lower-case id", replaced(entryIdB, "3f371127-b019-4006-84bb-d9ee98927e01"), true},
      {"invalid UTF-8", replaced("plain", "pl\xFF\xFEin"), false},
      {"a text that is a number", replaced(R"("plain")", "42"), false},
      {"a timestamp that is a string", replaced("795350400.5", R"("795350400.5")"), false},
      {"a highlight that is a string", replaced("true", R"("yes")"), false},
      {"a source that is an array", replaced(R"({"appName":"Notes"})", R"(["Notes"])"), false},
      {"a source without a name", replaced(R"("appName":"Notes")", R"("name":"Notes")"), false},
      {"an id that is not a UUID", replaced(entryIdA, "5B0C7A52-3E1D-4F7B-9C8E-2A6D4E1F0B1Z"), false},
      {"a day that is an object", replaced("[", "{"), false},
      {"a timestamp beyond any double", replaced("795350400.5", "1e999"), false},
      {"the top level as an array", "[" + good + "]", false},
      {"a byte flipped in a key", replaced("\"timestamp\"", "\"timestamq\""), false},
      {"a zeroed block", std::string(good.size(), '\0'), false},
  };
  NotebookHarness h;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectLoadedOrMovedAside(h, c.bytes, c.loads);
  }
}

TEST(NotebookFileDamage, AMovedAsideNotebookSurvivesTheSavesThatFollow) {
  NotebookHarness h;
  // The opening {"2026-03-13":[ takes 15 bytes and the first entry 84, so the cut falls right
  // after the comma that follows it. One complete entry is in there, yet it must not be picked out
  // and loaded.
  const std::string damaged = validNotebook().substr(0, 100);
  h.writeNotebookFile("notebook.json", damaged);
  DiagnosticCapture capture;
  auto store = h.makeStore();
  ASSERT_TRUE(store->addEntry("after the damage", std::nullopt, false, std::nullopt));
  // A second save follows because by then there is a good notebook on disk to replace, and the
  // file moved aside must outlast that as well.
  ASSERT_TRUE(store->addEntry("and again", std::nullopt, false, std::nullopt));
  auto quarantined = h.quarantinedFiles();
  ASSERT_EQ(quarantined.size(), 1u);
  EXPECT_EQ(readFile(h.directory() + "/" + quarantined[0]), damaged);
  // Read from disk rather than asked of the store, so it shows what was saved: the two new entries
  // in order, and no "plain" from the damaged file.
  EXPECT_THAT(test::allTexts(NotebookFile::decode(readFile(h.notebookPath())).value()),
              ElementsAre("after the damage", "and again"));
}

}  // namespace
}  // namespace wf
