#include "widget/widget_notebook_entry.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "widget/widget_family.h"

namespace wf {
namespace {

TEST(WidgetTextFolding, PutsEveryLineBreakOnOneLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string folded;
  };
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
    WidgetNotebookEntry entry{Uuid::random(), c.text, c.comment, Date{0}, false, c.source};
    EXPECT_EQ(entry.primaryText(), c.primary);
    EXPECT_EQ(entry.secondaryText(), c.secondary);
  }
}

// An entry keeps no more of a long note than its lines can show, and
// those lines come out as for the whole note, for every line limit.
TEST(WidgetNotebookEntryLines, ALongNoteKeepsWhatItsLinesCanShow) {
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
    const WidgetNotebookEntry whole{kept.id, c.text, c.comment, Date{0}, false, wholeSource};

    for (int lines : {1, 2, 4}) {
      SCOPED_TRACE(lines);
      const std::size_t shown = charactersShownIn(lines);
      EXPECT_EQ(graphemePrefix(kept.primaryText(), shown), graphemePrefix(whole.primaryText(), shown));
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

TEST(WidgetNotebookEntryLines, TrimmedCommentKeepsInnerBreaks) {
  WidgetNotebookEntry entry{Uuid::random(), "t", "\u2028 one\ntwo \u2029", Date{0}, false, std::nullopt};
  EXPECT_EQ(entry.trimmedComment(), "one\ntwo");
}

}  // namespace
}  // namespace wf
