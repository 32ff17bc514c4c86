#include "app/caret/caret_feedback.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"
#include "tests/support/prefix_only_text.h"

namespace wf {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(CaretFeedbackMessage, FaceAndTextForEveryKind) {
  struct Case {
    const char* name;
    CaretFeedback feedback;
    std::string_view face;
    const char* text;
  };
  const Case cases[] = {
      {"saved", CaretFeedback::saved("hello"), caretSavedFace, "Saved: hello"},
      {"highlighted", CaretFeedback::highlighted("hello"), caretSavedFace, "Highlighted: hello"},
      {"copied", CaretFeedback::copied("notes"), "[^_^]", "Copied: notes"},
      {"pasted", CaretFeedback::pasted("Notion"), "[^_^]", "Pasted for Notion"},
      {"error", CaretFeedback::error("Nothing selected"), caretFailureFace, "Nothing selected"},
      {"saved with comment", CaretFeedback::savedWithComment(), caretSavedFace, "Saved with comment"},
      {"copied for Notion", CaretFeedback::copiedForNotion(), "[^_^]", "Copied for Notion: paste into a new page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = caretFeedbackMessage(c.feedback);
    EXPECT_EQ(message.face, c.face);
    EXPECT_EQ(message.text, c.text);
  }
  EXPECT_EQ(graphemeCount(caretFeedbackMessage(CaretFeedback::copiedForNotion()).text), 40u);
}

TEST(CaretFeedbackMessage, SavedAndFailureFacesAreBracketedAndDistinct) {
  for (std::string_view face : {caretSavedFace, caretFailureFace}) {
    SCOPED_TRACE(face);
    EXPECT_EQ(graphemeCount(face), 5u);
    EXPECT_EQ(face.front(), '[');
    EXPECT_EQ(face.back(), ']');
    for (std::string_view other : {"[^_^]", "[-_-]", "[•o•]", "[°_°]"}) EXPECT_NE(face, other);
  }
  EXPECT_NE(caretSavedFace, caretFailureFace);
}

TEST(ShortenFeedbackText, CollapsesWhiteSpaceAndCutsAtFortyCharacters) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"short text unchanged", "Nothing selected", "Nothing selected"},
      {"45 characters", repeat("x", 45), repeat("x", 39) + "…"},
      {"exactly 40 characters", repeat("y", 40), repeat("y", 40)},
      {"41 characters", repeat("y", 41), repeat("y", 39) + "…"},
      {"line breaks, tabs and double spaces", "  first\nsecond\t\tthird  \r\n fourth\u2028fifth\u00A0 ",
       "first second third fourth fifth"},
      {"only white space", " \n\t ", ""},
      // A family emoji is one character however many code points it has.
      {"characters, not bytes", repeat("👨‍👩‍👧", 41), repeat("👨‍👩‍👧", 39) + "…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortenFeedbackText(c.input), c.expected);
  }
}

// The message's rule applied to the whole text, as it was before the message
// read only what a line shows: what ordinary texts must still give.
std::string wholeTextShortened(std::string_view text) {
  std::string collapsed = collapseWhiteSpace(text);
  if (graphemeCount(collapsed) <= caretFeedbackTextLimit) return collapsed;
  return std::string(graphemePrefix(collapsed, caretFeedbackTextLimit - 1)) + "…";
}

TEST(ShortenFeedbackText, GivesWhatShorteningTheWholeTextGives) {
  const std::string family = "👨‍👩‍👧";
  const std::string prose = repeat("The quarterly numbers are in the shared sheet.\n", 2000);  // 94 KB
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"short", "Ship the menu on Thursday"},
      {"exactly 40 characters", repeat("y", 40)},
      {"41 characters", repeat("y", 41)},
      {"leading white space", " \n\t  " + repeat("lead ", 10)},
      {"white space straddling the 40th character", repeat("a", 35) + " \n\t  " + repeat("b", 10)},
      {"white space ending at the 40th character", repeat("a", 39) + "  \r\n " + "b"},
      {"accented letter as the 40th character", repeat("x", 39) + "e\u0301"},
      {"accented letter as the 41st character", repeat("x", 40) + "e\u0301\u0302"},
      {"emoji sequence as the 40th character", repeat("x", 39) + family},
      {"emoji sequence as the 40th of 41", repeat("x", 39) + family + "z"},
      {"a mark after white space at the edge", repeat("x", 38) + "\t\u0301y z"},
      {"a long selection of prose", prose},
      {"a long selection of emoji", repeat(family, 5000)},
      {"white space a line long before the words", repeat(" ", 3000) + prose},
      {"a long run of white space after 40 characters", repeat("w", 45) + repeat(" ", 100000) + "end"},
      // A spreadsheet range whose first rows are empty cells.
      {"empty rows before the words", repeat("\t\t\t\t\t\t\t\t\t\n", 500) + "Region\tQ1\tQ2\nNorth\t12\t14\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortenFeedbackText(c.text), wholeTextShortened(c.text));
    EXPECT_EQ(caretFeedbackMessage(CaretFeedback::saved(c.text)).text, wholeTextShortened("Saved: " + c.text));
  }
}

TEST(ShortenFeedbackText, ReadsOnlyWhatALineShowsOfALongSelection) {
  // A selection of 50 MB of which only the first linePrefixBytes may be read.
  std::string start = repeat("Log line 17: request served in 4 ms\n", int(linePrefixBytes / 36) + 1);
  start.resize(linePrefixBytes);
  const test::PrefixOnlyText selection(start, 50'000'000);
  EXPECT_EQ(shortenFeedbackText(selection.view()), wholeTextShortened(start));
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::saved(selection.view())).text, "Saved: Log line 17: request served in 4…");
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::copied(selection.view())).text,
            wholeTextShortened("Copied: " + start));
  // The feedback keeps what was read, but its last character (what follows
  // might continue it), and "…".
  EXPECT_EQ(CaretFeedback::saved(selection.view()).text(), start.substr(0, linePrefixBytes - 1) + "…");
}

// Past what a line shows nothing is read: a text that goes on ends in "…"
// even where white space collapsed what was read to a few characters.
TEST(ShortenFeedbackText, ATextGoingOnPastALineEndsInAnEllipsis) {
  EXPECT_EQ(shortenFeedbackText("a" + repeat(" ", int(linePrefixBytes)) + "b"), "a …");
  EXPECT_EQ(shortenFeedbackText(repeat("\n", int(linePrefixBytes)) + "b"), "…");
}

TEST(CaretFeedbackMessage, ThePrefixCountsTowardsTheLimit) {
  // "Saved: " is 7 characters: a 33-character selection fills exactly 40.
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::saved(repeat("a", 33))).text, "Saved: " + repeat("a", 33));
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::saved(repeat("b", 40))).text,
            "Saved: " + repeat("b", 32) + "…");
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::error(repeat("e", 45))).text, repeat("e", 39) + "…");
  EXPECT_EQ(caretFeedbackMessage(CaretFeedback::copied("two\n\nlines")).text, "Copied: two lines");
}

}  // namespace
}  // namespace wf
