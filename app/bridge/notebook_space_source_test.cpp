/*
 * Checks how notebook entries turn into virtual Markdown files and back: the name made from
 * capture time and id, the front matter and text, the title, and the reverse path from a chosen
 * name to a new entry. Entries built by entry() share one id and one capture time, so they differ
 * in content but have the same file name. The last test joins the pieces through
 * NotebookSpace::source over a vector in memory, from create to add to read and items.
 */
#include "app/bridge/notebook_space_source.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/support/prefix_only_text.h"

namespace wf {
namespace {

// Parsed from upper-case digits, while names and front matter are expected in lower case, so the
// expectations also cover the change of case. The dereference needs the parse to succeed.
const Uuid entryID = *Uuid::parse("3FA94C2E-1B2C-4D5E-8F90-A1B2C3D4E5F6");
// 2025-03-14 09:30:00.750 UTC.
const Date captured = Date::fromUnix(1741944600.75);

NotebookEntry entry(std::string text, std::optional<std::string> comment = std::nullopt,
                    std::optional<NoteSource> source = std::nullopt, bool highlighted = false) {
  NotebookEntry e;
  e.id = entryID;
  e.text = std::move(text);
  e.userComment = std::move(comment);
  e.timestamp = captured;
  e.isHighlighted = highlighted;
  e.source = std::move(source);
  return e;
}

TEST(NotebookSpaceTest, AnEntryIsNamedByItsCaptureSecondInUtcAndItsIdentifier) {
  EXPECT_EQ(mcpFileName(entry("x")), "20250314T093000Z-3fa94c2e.md");

  // A quarter second before 1970 belongs to the second that began at -1, so the cut has to round
  // down: rounding toward zero would give 19700101T000000Z.
  NotebookEntry before1970 = entry("x");
  before1970.timestamp = Date::fromUnix(-0.25);
  EXPECT_EQ(mcpFileName(before1970), "19691231T235959Z-3fa94c2e.md");
}

TEST(NotebookSpaceTest, TheVirtualFileIsAFrontMatterAndTheTextAsStored) {
  struct Case {
    const char* name;
    NotebookEntry entry;
    std::string expected;
  };
  const std::string head = "---\nid: 3fa94c2e-1b2c-4d5e-8f90-a1b2c3d4e5f6\ncaptured_utc: 2025-03-14T09:30:00Z\n";
  // A missing comment is written as an empty quoted string, but a missing source or address as
  // null. A line break or quote inside a comment is escaped, so the comment keeps to its one line.
  // The body follows unchanged, with or without a line break at its end.
  const Case cases[] = {
      {"no source, no comment", entry("Body\n"),
       head + "source_app: null\nsource_url: null\nhighlighted: false\ncomment: \"\"\n---\n\nBody\n"},
      {"source without address",
       entry("Body", std::nullopt, NoteSource{.appName = "Notes", .bundleIdentifier = "com.example.notes", .url = {}}),
       head + "source_app: \"Notes\"\nsource_url: null\nhighlighted: false\ncomment: \"\"\n---\n\nBody"},
      {"browser source, highlighted, comment with a line break",
       entry("Quote", "first\nsecond \"quoted\"",
             NoteSource{.appName = "Safari", .bundleIdentifier = {}, .url = "https://example.com/a?b=c"}, true),
       head +
           "source_app: \"Safari\"\nsource_url: \"https://example.com/a?b=c\"\nhighlighted: true\n"
           "comment: \"first\\nsecond \\\"quoted\\\"\"\n---\n\nQuote"},
      {"text with a front matter of its own", entry("---\ntitle: mine\n---\nText"),
       head + "source_app: null\nsource_url: null\nhighlighted: false\ncomment: \"\"\n---\n\n---\ntitle: mine\n---\nText"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(notebookMarkdown(c.entry), c.expected);
  }
}

TEST(NotebookSpaceTest, TitlesComeFromTheFirstNonBlankLine) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> title;
  };
  // 79 letters, one emoji joined from three code points, and a b make 81 characters by grapheme
  // count. The cut must keep the whole emoji as the 80th and drop only the b; counting code points
  // would split it.
  const std::string eightyOne = std::string(79, 'a') + "\U0001F469\u200D\U0001F4BB" + "b";
  const Case cases[] = {
      {"blank lines first", "\n\n\n   Hello\nWorld", "Hello"},
      {"tabs and no-break spaces trimmed", "\t\u00A0Hi there \t\r\nnext", "Hi there"},
      {"other line breaks", "\u2028  \u0085\vLine", "Line"},
      {"only spaces and breaks", "  \n\t\r\n \u2029 ", std::nullopt},
      {"empty", "", std::nullopt},
      {"cut to 80 characters, a joined emoji counting as one", eightyOne,
       std::string(79, 'a') + "\U0001F469\u200D\U0001F4BB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(itemTitle(c.text), c.title);
  }
}

// The title as the whole text split into lines gives it: each line trimmed,
// the first that is not empty cut to 80 characters.
std::optional<std::string> titleOfSplitLines(std::string_view text) {
  // Serves as the plain reference: each line is trimmed before it is tested and cut, so trailing
  // spaces are gone before the 80 characters are counted, whereas spaces inside the line count.
  for (std::string_view line : splitLines(text)) {
    std::string_view trimmed = trimSpacesAndTabs(line);
    if (!trimmed.empty()) return std::string(graphemePrefix(trimmed, 80));
  }
  return std::nullopt;
}

// The title is read where it lies, and is the one the lines of the whole
// text give, also where the 80th character meets the line's end or its
// trailing spaces.
TEST(NotebookSpaceTest, ATitleIsTheFirstNonBlankLineCutWithoutSplittingTheText) {
  const std::string a79(79, 'a');
  const std::string a80(80, 'a');
  struct Case {
    const char* name;
    std::string text;
  };
  // Spaces after the 79th character count only when something else follows on the same line: with
  // "   b" the first of them is the 80th character, while at a line break or the end of the text
  // they are trimmed and 79 letters remain.
  const Case cases[] = {
      {"80 characters, a space, a word", a80 + " more"},
      {"79 characters, spaces, a word", a79 + "   b"},
      {"79 characters, spaces, end of text", a79 + " \t "},
      {"79 characters, spaces, line break", a79 + "  \nnext"},
      {"79 characters, spaces, CR LF", a79 + "  \r\nnext"},
      {"79 characters, no-break spaces, paragraph separator", a79 + "\u00A0\u00A0\u2029next"},
      {"80 characters, then spaces to the end", a80 + "    "},
      {"78 characters and a space ending the line", std::string(78, 'a') + " \n" + a80},
      {"a mark after the leading spaces starts the title", "  \u0301x  \n"},
      {"a space and a mark after the 79th character", a79 + " \u0301 b"},
      {"a line break as the 81st character", a80 + "\n"},
      {"blank lines of every kind first", " \t\n\r\n\u0085\v\f\u2028\u2029 \u3000Title \nrest"},
      {"letters of many code points", std::string("\n") + [] {
         std::string accents;
         for (int i = 0; i < 90; ++i) accents += "e\u0301\u0323";
         return accents;
       }()},
      {"ill-formed bytes", "\n\xFF\xFE  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(itemTitle(c.text), titleOfSplitLines(c.text));
  }

  // Megabytes of line breaks and spaces before the title, and a line that
  // runs on past the readable memory: the title is read where it lies.
  const std::string start = std::string(1'000'000, '\n') + "  \t" + "First line of the table " + a80;
  const test::PrefixOnlyText text(start + " and the rest", 50'000'000);
  // The blanks in front are trimmed, then "First line of the table " takes 24 characters, which
  // leaves 56 of the 80 for the letters.
  EXPECT_EQ(itemTitle(text.view()), "First line of the table " + std::string(56, 'a'));
  // The x after 100,000 spaces makes them part of the line, so the title is 79 letters and one
  // space: trimming comes before the cut, and the cut may leave a space at the end.
  const std::string spaced = "\n\n" + a79 + std::string(100'000, ' ') + "x";
  const test::PrefixOnlyText trailing(spaced + "x", 50'000'000);
  EXPECT_EQ(itemTitle(trailing.view()), a79 + " ");
}

TEST(NotebookSpaceTest, ItemsAreTitledByABlankFreeCommentElseByTheText) {
  // In turn: a comment whose first line is the title, a blank comment that gives way to the text,
  // and neither usable, which leaves no title. All three share a name, and items() still returns
  // one item for each.
  std::vector<NotebookEntry> entries = {entry("Text title", "  Comment title\nmore"), entry("Text title", " \n\t "),
                                        entry(" \n ")};
  std::vector<MCPItem> items = NotebookSpace::items(entries);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], (MCPItem{"20250314T093000Z-3fa94c2e.md", "Comment title"}));
  EXPECT_EQ(items[1], (MCPItem{"20250314T093000Z-3fa94c2e.md", "Text title"}));
  EXPECT_EQ(items[2], (MCPItem{"20250314T093000Z-3fa94c2e.md", std::nullopt}));
}

TEST(NotebookSpaceTest, ReadingGivesTheFirstEntryOfThatName) {
  NotebookEntry later = entry("second");
  std::vector<NotebookEntry> entries = {entry("first"), later};
  EXPECT_EQ(NotebookSpace::read(entries, "20250314T093000Z-3fa94c2e.md"),
            MCPFileRead::content(notebookMarkdown(entry("first"))));
  EXPECT_EQ(NotebookSpace::read(entries, "20250314T093001Z-3fa94c2e.md"), std::nullopt);
  EXPECT_EQ(NotebookSpace::read({}, "20250314T093000Z-3fa94c2e.md"), std::nullopt);
}

TEST(NotebookSpaceTest, OnlyAWellFormedNameOfARealInstantMakesANewEntry) {
  struct Case {
    const char* name;
    std::string fileName;
    bool accepted;
  };
  // The shape alone is not enough: the time must exist, so 29 February passes in 2024 while 30
  // February, month 13 and hour 24 are refused. The digits must be ASCII, and the whole name must
  // match, with nothing before or after it.
  const Case cases[] = {
      {"well formed", "20250314T093000Z-3fa94c2e.md", true},
      {"leap day", "20240229T000000Z-00000000.md", true},
      {"upper-case hex", "20250314T093000Z-3FA94C2E.md", false},
      {"month 13", "20251314T093000Z-3fa94c2e.md", false},
      {"24 o'clock", "20250314T240000Z-3fa94c2e.md", false},
      {"30 February", "20250230T093000Z-3fa94c2e.md", false},
      {"upper-case extension", "20250314T093000Z-3fa94c2e.MD", false},
      {"seven hex digits", "20250314T093000Z-3fa94c2.md", false},
      {"no zone letter", "20250314T093000-3fa94c2e.md", false},
      {"Arabic-Indic digits", "\u0662\u0660\u0662\u0665\u0660\u0663\u0661\u0664T093000Z-3fa94c2e.md", false},
      {"text before", "x20250314T093000Z-3fa94c2e.md", false},
      {"text after", "20250314T093000Z-3fa94c2e.md.md", false},
      {"a path", "notes/20250314T093000Z-3fa94c2e.md", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<NotebookEntry> made = newNotebookEntry(c.fileName, "Text", "Research");
    EXPECT_EQ(made.has_value(), c.accepted);
    if (made) {
      // The name must survive the round trip, since a caller finds the added note under the name
      // it chose.
      EXPECT_EQ(mcpFileName(*made), c.fileName);
    }
  }
}

TEST(NotebookSpaceTest, ANewEntryKeepsTheContentAndNamesTheConnectionAsItsSource) {
  const std::string content = "---\ntitle: own\n---\nThe note";
  // The first eight digits from the maker, 01234567, give way to the name's 3fa94c2e, and the rest
  // of its id is kept; that is what makes mcpFileName give the chosen name back.
  std::optional<NotebookEntry> made = newNotebookEntry(
      "20250314T093000Z-3fa94c2e.md", content, "Research",
      [] { return *Uuid::parse("01234567-89AB-4CDE-8F01-23456789ABCD"); });
  ASSERT_TRUE(made);
  EXPECT_EQ(made->id, *Uuid::parse("3FA94C2E-89AB-4CDE-8F01-23456789ABCD"));
  EXPECT_EQ(made->text, content);
  EXPECT_EQ(made->userComment, std::nullopt);
  EXPECT_EQ(made->timestamp, Date::fromUnix(1741944600));
  EXPECT_FALSE(made->isHighlighted);
  EXPECT_EQ(made->source, (NoteSource{.appName = "Research", .bundleIdentifier = {}, .url = {}}));

  std::string markdown = notebookMarkdown(*made);
  EXPECT_NE(markdown.find("\nsource_app: \"Research\"\nsource_url: null\nhighlighted: false\n"), std::string::npos);
  EXPECT_TRUE(markdown.ends_with("---\n\n" + content));
}

TEST(NotebookSpaceTest, PreparingANoteStoresNothingUntilItIsAdded) {
  // Plays the notebook. Both callbacks hold it by reference, so it must outlive the source and the
  // items prepared from it.
  std::vector<NotebookEntry> appended;
  MCPSpaceSource source = NotebookSpace::source(
      [&] { return appended; },
      [&](const NotebookEntry& e) -> MCPSourceResult<bool> {
        if (notebookContainsFile({{"day", appended}}, mcpFileName(e))) return false;
        appended.push_back(e);
        return true;
      });
  ASSERT_TRUE(source.canCreate());
  EXPECT_EQ(source.create("20250314T093000Z-3FA94C2E.md", "x", "c").value(), std::nullopt);

  auto item = source.create("20250314T093000Z-3fa94c2e.md", "Text", "Research").value();
  ASSERT_TRUE(item);
  EXPECT_TRUE(appended.empty());
  EXPECT_EQ(item->add(), true);
  ASSERT_EQ(appended.size(), 1u);
  // The bytes were fixed at preparation, before the add; they must equal what the stored entry
  // yields, or the caller would be shown something other than what a later read gives.
  EXPECT_EQ(item->bytes, notebookMarkdown(appended[0]));
  EXPECT_EQ(source.read("20250314T093000Z-3fa94c2e.md").value(), MCPFileRead::content(item->bytes));
  EXPECT_EQ(source.items().value(), (std::vector<MCPItem>{{"20250314T093000Z-3fa94c2e.md", "Text"}}));
  // The same name again is refused by the add, not by the preparation.
  auto again = source.create("20250314T093000Z-3fa94c2e.md", "Other", "Research").value();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->add(), false);
  EXPECT_EQ(appended.size(), 1u);
}

}  // namespace
}  // namespace wf
