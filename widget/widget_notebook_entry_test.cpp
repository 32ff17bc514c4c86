/*
 * Checks the text the widget shows for an entry and how little of a long note it keeps for that.
 * Small tables fix the exact results of folding, of choosing the two lines and of cutting. The
 * larger tests build one record through the cutting copy and another directly from the whole
 * texts, then compare what both show at several line limits. Size bounds and text whose tail may
 * not be read guard the cost.
 */
#include "widget/widget_notebook_entry.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/support/prefix_only_text.h"
#include "widget/widget_family.h"

namespace wf {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(WidgetTextFolding, PutsEveryLineBreakOnOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string folded;
  };
  // The literals are split after some escapes because a hexadecimal escape takes in every hex
  // digit that follows, and b and c are such digits. In the case "a \t b\n  c" the three spaces
  // before c are the joining one and the two that began its line.
  const Case cases[] = {
      {"two words with an empty line between", "alpha\n\nbeta", "alpha beta"},
      {"CR LF counts as one break", "alpha\r\nbeta", "alpha beta"},
      {"lone CR", "alpha\rbeta", "alpha beta"},
      {"vertical tab and form feed", "a\vb\fc", "a b c"},
      {"next line", "a\xC2\x85" "b", "a b"},
      {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a b c"},
      {"breaks at both ends are dropped", "\n\nalpha\n", "alpha"},
      {"spaces at the ends stay", "  alpha  ", "  alpha  "},
      {"spaces and tabs inside a line stay", "a \t b\n  c", "a \t b   c"},
      {"only breaks", "\r\n\n\r", ""},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(foldLineBreaks(c.text), c.folded);
  }
}

TEST(WidgetNotebookEntryLines, CommentFirstElseTextThenApplication) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> comment;
    std::optional<WidgetNoteSource> source;
    std::string primary;
    std::optional<std::string> secondary;
  };
  const WidgetNoteSource safari{"Safari", "com.apple.Safari", "https://example.org"};
  // A comment that trims to nothing counts as absent, so the text moves up and the application's
  // name takes the second line. An empty application name still gives a second line, as only a
  // missing source gives none.
  const Case cases[] = {
      {"comment over the captured text", "captured\ntext", "why it matters", safari, "why it matters",
       "captured text"},
      {"text over the application", "captured", std::nullopt, safari, "captured", "Safari"},
      {"text alone", "captured", std::nullopt, std::nullopt, "captured", std::nullopt},
      {"a comment of spaces and breaks is none", "captured", " \n\t\r\n ", safari, "captured", "Safari"},
      {"an empty comment is none", "captured", "", std::nullopt, "captured", std::nullopt},
      {"the comment is trimmed and folded", "captured", "\n  first\nsecond  \n", std::nullopt, "first second",
       "captured"},
      {"an empty application name is still a line", "captured", std::nullopt,
       WidgetNoteSource{"", std::nullopt, std::nullopt}, "captured", ""},
      {"the application name is shown as it is", "captured", std::nullopt,
       WidgetNoteSource{" Mail\nApp ", std::nullopt, std::nullopt}, "captured", " Mail\nApp "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled in directly rather than through from(), so the texts are not cut and only the choice
    // of lines is tested.
    WidgetNotebookEntry entry{Uuid::random(), c.text, c.comment, Date{0}, false, c.source};
    EXPECT_EQ(entry.primaryText(), c.primary);
    EXPECT_EQ(entry.secondaryText(), c.secondary);
  }
}

// An entry keeps no more of a long note than its lines can show, and
// those lines come out as for the whole note, for every line limit.
TEST(WidgetNotebookEntryLines, ALongNoteKeepsWhatItsLinesCanShow) {
  // Nineteen bytes a round, with a double line break and spaces on both sides of it, so that
  // folding has work to do wherever the cut falls.
  std::string words;
  while (words.size() < 1'000'000) words += "alpha beta\n\n gamma ";
  std::string accents;
  for (int i = 0; i < 3000; ++i) accents += "e\xCC\x81";  // e and a combining acute
  const std::string spacesFirst = std::string(50'000, ' ') + "\n\n" + words;
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> comment;
    std::optional<std::string> appName;
  };
  // The text, the comment and the application's name are each made long in turn, as each is cut by
  // its own step. The accented case has 3000 characters in 9000 bytes, so a cut that counted bytes
  // would show too few.
  const Case cases[] = {
      {"a long text", words, std::nullopt, "Safari"},
      {"a long comment over a long text", words, words, std::nullopt},
      {"a comment after a flood of white space", "text", spacesFirst, std::nullopt},
      {"a text after a flood of white space", spacesFirst, std::nullopt, std::nullopt},
      {"characters of two code points", accents, std::nullopt, std::nullopt},
      {"a long application name with line breaks", "text", std::nullopt, words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<NoteSource> source;
    if (c.appName) source = NoteSource{*c.appName, std::nullopt, std::nullopt};
    const WidgetNotebookEntry kept =
        WidgetNotebookEntry::from(NotebookEntry{Uuid::random(), c.text, c.comment, Date{0}, false, source});
    std::optional<WidgetNoteSource> wholeSource;
    if (c.appName) wholeSource = WidgetNoteSource{*c.appName, std::nullopt, std::nullopt};
    // The yardstick: the same entry with its texts whole, given the same id.
    const WidgetNotebookEntry whole{kept.id, c.text, c.comment, Date{0}, false, wholeSource};

    // These limits ask for 720, 1080 and 1800 characters; the last is exactly what the copy was
    // cut for, so it is the tightest.
    for (int lines : {1, 2, 4}) {
      SCOPED_TRACE(lines);
      const std::size_t shown = charactersShownIn(lines);
      EXPECT_EQ(graphemePrefix(kept.primaryText(), shown), graphemePrefix(whole.primaryText(), shown));
      // Must hold before the lines are compared, as the kept one is dereferenced whenever the
      // whole one exists.
      ASSERT_EQ(kept.secondaryText().has_value(), whole.secondaryText().has_value());
      if (whole.secondaryText()) {
        EXPECT_EQ(graphemePrefix(*kept.secondaryText(), shown), graphemePrefix(*whole.secondaryText(), shown));
      }
    }
    // Nothing near the megabyte is kept (white space before the first word
    // is kept whole, as trimming and folding need it).
    const std::size_t flood = 60'000;
    EXPECT_LT(kept.text.size(), flood + 40'000);
    if (kept.userComment) {
      EXPECT_LT(kept.userComment->size(), flood + 40'000);
    }
    if (kept.source) {
      EXPECT_LT(kept.source->appName.size(), 40'000u);
    }
  }
}

// What the lines show: the first `count` characters of the text folded
// onto one line, as it is and with its end trimmed first.
void expectSameShown(std::string_view kept, std::string_view whole, std::size_t count) {
  // The captured text is shown this way, folded without trimming.
  EXPECT_EQ(graphemePrefix(foldLineBreaks(kept), count), graphemePrefix(foldLineBreaks(whole), count));
  // A comment is trimmed before it is folded. The cut must therefore not end in white space that
  // hides a later character: "abc  \n\t d e" cut for 3 is kept as "abc d", not "abc ".
  EXPECT_EQ(graphemePrefix(foldLineBreaks(trimTrailingWhiteSpaceAndNewlines(kept)), count),
            graphemePrefix(foldLineBreaks(trimTrailingWhiteSpaceAndNewlines(whole)), count));
}

TEST(WidgetShownCharacters, KeepsWhatTheFoldedLinesShow) {
  // Five code points in 18 bytes that make one character, so it must count once and never be
  // split.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string blankRows = repeat("\t\t\t\t\t\t\t\t\t\n", 1000);
  struct Case {
    const char* name;
    std::string text;
    std::string kept;
  };
  // With a count of 3 the walk ends at the first visible character past the third: "alpha beta"
  // keeps a, l, p and then h. For the spreadsheet rows, four tabs are counted, the remaining white
  // space is skipped and T ends the text. A space carrying a mark is not white space, so it counts
  // as visible.
  const Case cases[] = {
      {"nothing", "", ""},
      {"no more bytes than the count, as it is", "a\n\n", "a\n\n"},
      {"words: one character past the count", "alpha beta", "alph"},
      {"spaces and tabs count, line breaks do not", " \t\n a\r\n\r\nb c d", " \t\n a"},
      {"a run of line breaks keeps its first", "a\n\n\r\nb\r\rc", "a\nb\rc"},
      {"white space past the count is passed over to the next character", "abc  \n\t d e", "abc d"},
      {"an accented letter counts once", "e\u0301e\u0301 e\u0301 x", "e\u0301e\u0301 e\u0301"},
      {"an emoji sequence counts once", family + "\n" + family + family + "z",
       family + "\n" + family + family + "z"},
      {"white space beyond ASCII", "\u00A0\u3000\u2028a\u00A0b\u2029c d", "\u00A0\u3000\u2028a\u00A0b"},
      {"a mark after a tab is a character of its own", "\t\u0301ab", "\t\u0301ab"},
      {"a space carrying a mark shows", " \u0301\n\nxy", " \u0301\nxy"},
      {"empty spreadsheet rows before the words", blankRows + "Totals 12", "\t\t\t\tT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with old content to prove that it is replaced, both when a short text is copied whole
    // and when a long one is walked.
    std::string kept = "left from before";
    keepShownCharacters(c.text, 3, kept);
    EXPECT_EQ(kept, c.kept);
    expectSameShown(kept, c.text, 3);
  }
}

// However much white space comes first, the walk reads the text once, keeps
// none of the white space past what shows, and stops at the last character
// it keeps: the bytes past what may be read are memory no read may touch.
TEST(WidgetShownCharacters, ReadsNoFurtherThanTheLastCharacterKept) {
  // 1800 characters, the cut an entry uses for its texts.
  const std::size_t count = charactersShownIn(WidgetNotebookEntry::mostLines);
  const std::string row = "\t\t\t\t\t\t\t\t\t\n";
  const std::string noBreakRow = "\u00A0\t\u00A0\t\u00A0\t\u00A0\t\u00A0\n";
  // One more than the count: the walk stops at the character that first exceeds it, so all of
  // these are kept and the y after them is not.
  const std::string letters(count + 1, 'x');
  struct Case {
    const char* name;
    std::string readable;  // the start of the text, all that may be read
    std::string kept;
  };
  const Case cases[] = {
      // A megabyte of empty cells: nine tabs and a line break a row.
      {"empty cells", repeat(row, 100'000) + "Totals", repeat(row, 200) + "\tT"},
      // ICU's iterator looks a few characters ahead.
      {"empty cells beyond ASCII", repeat(noBreakRow, 70'000) + "\u00E9" + repeat("\u00E9 ", 512),
       repeat(noBreakRow, 200) + "\u00A0\u00E9"},
      {"line breaks alone", std::string(1'000'000, '\n') + letters + "y", "\n" + letters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The readable start is followed by a tail that must stay untouched, so reading too far fails
    // even when the kept text is right.
    const test::PrefixOnlyText text(c.readable, 50'000'000);
    std::string kept;
    keepShownCharacters(text.view(), count, kept);
    EXPECT_EQ(kept, c.kept);
  }
}

// A note or comment that starts with megabytes of white space is kept as
// the few thousand characters its lines can show, and shows as the whole.
TEST(WidgetNotebookEntryLines, AFloodOfWhiteSpaceIsNotKept) {
  const std::string words = repeat("alpha beta\n\n gamma ", 1000);
  struct Case {
    const char* name;
    std::string flood;
  };
  const Case cases[] = {
      {"line breaks", std::string(1'000'000, '\n')},
      {"spaces", std::string(1'000'000, ' ')},
      {"empty cells", repeat("\t\t\t\t\t\t\t\t\t\r\n", 100'000)},
      {"empty lines of no-break spaces", repeat("\u00A0\u2028", 200'000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flood comes twice: the first tests white space at the start, the second white space
    // between words, where a cut must not go on collecting it.
    const std::string text = c.flood + words + c.flood + words;
    // The two ways differ: a comment loses its leading white space before the cut, while a text
    // keeps part of it, counted as shown.
    for (const bool asComment : {false, true}) {
      SCOPED_TRACE(asComment ? "comment" : "text");
      const NotebookEntry entry{Uuid::random(), asComment ? "t" : text,
                                asComment ? std::optional(text) : std::nullopt, Date{0}, false, std::nullopt};
      const WidgetNotebookEntry kept = WidgetNotebookEntry::from(entry);
      const WidgetNotebookEntry whole{kept.id, entry.text, entry.userComment, Date{0}, false, std::nullopt};
      // The largest case is the no-break spaces as text: 1801 spaces of two bytes, 1800 separators
      // of three and one letter make 9003 bytes, well under the bound.
      EXPECT_LT(kept.text.size() + kept.userComment.value_or("").size(), 16'000u);
      for (int lines : {1, 2, 4}) {
        const std::size_t shown = charactersShownIn(lines);
        EXPECT_EQ(graphemePrefix(kept.primaryText(), shown), graphemePrefix(whole.primaryText(), shown));
        // Cuts a line that may be absent and keeps absent distinct from empty. It returns an owned
        // string, because the prefix only views the line passed in.
        auto shownOf = [&](const std::optional<std::string>& line) -> std::optional<std::string> {
          if (!line) return std::nullopt;
          return std::string(graphemePrefix(*line, shown));
        };
        EXPECT_EQ(shownOf(kept.secondaryText()), shownOf(whole.secondaryText()));
      }
    }
  }
}

TEST(WidgetNotebookEntryLines, TrimmedCommentKeepsInnerBreaks) {
  WidgetNotebookEntry entry{Uuid::random(), "t", "\u2028 one\ntwo \u2029", Date{0}, false, std::nullopt};
  // Trimming takes the separators and spaces at both ends but leaves the inner break, which is
  // folded only when the line to show is made.
  EXPECT_EQ(entry.trimmedComment(), "one\ntwo");
}

}  // namespace
}  // namespace wf
