/*
 * Tests the single left-to-right fill of a prompt: which spellings count as placeholders, that
 * multi-byte text around them survives, and that the size limit is exact. Tables of cases go
 * through fillPromptPlaceholders, and SCOPED_TRACE names the one that failed. The values are
 * views, so a long string used in a table has to be a local that outlives it.
 */
#include "app/core/prompt_placeholders.h"

#include <gtest/gtest.h>

#include "app/picker/prompt_folder.h"
#include "platform/base/text.h"

namespace wf {
namespace {

TEST(PromptPlaceholders, FillsEachPlaceholderByItsNameInOnePass) {
  struct Case {
    const char* name;
    std::string body;
    PromptPlaceholderValues values;
    std::string filled;
  };
  const Case cases[] = {
      {"selection and date", "Summarise: {{selection}} ({{date}})", {"abc", "", "2031-03-05"},
       "Summarise: abc (2031-03-05)"},
      {"spaces inside the braces", "{{  date\t}}|{{ clipboard }}", {"", "clip", "2031-03-05"}, "2031-03-05|clip"},
      {"capitals and single braces stay", "{{Selection}} {date} {{ date }", {"abc", "", "D"},
       "{{Selection}} {date} {{ date }"},
      {"an unknown name stays", "{{cursor}}", {"abc", "clip", "D"}, "{{cursor}}"},
      {"an empty clipboard disappears", "[{{clipboard}}]", {"abc", "", "D"}, "[]"},
      {"inserted values are not searched again", "{{selection}}", {"{{date}}", "", "D"}, "{{date}}"},
      {"nothing selected", "{{selection}}", {"", "clip", "D"}, ""},
      {"no placeholder", "Plain text", {"abc", "clip", "D"}, "Plain text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is a std::expected compared with plain text, so a refusal counts as unequal and
    // fails the case instead of throwing.
    EXPECT_EQ(fillPromptPlaceholders(c.body, c.values), c.filled);
  }
}

// Emoji outside the basic plane take two UTF-16 units, combining marks one
// each on top of their base letter: placeholders after them are found at
// their own UTF-16 positions and replaced whole, nothing around them cut.
TEST(PromptPlaceholders, PlaceholdersAfterEmojiAndCombiningMarksAreReplacedWhole) {
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // ZWJ sequence
  const std::string accented = "e\xCC\x81\xCC\xA3";  // e + two combining marks
  const std::string flag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
  struct Case {
    const char* name;
    std::string before;
  };
  const Case cases[] = {
      {"astral emoji", "\xF0\x9F\x98\x80"},
      {"emoji sequence", family},
      {"combining marks", accented},
      {"flag then marks", flag + accented + "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text comes twice so that the second placeholder lies behind both multi-byte text and an
    // earlier match; an offset counted in the wrong unit would show as a cut character.
    const std::string body = c.before + "{{selection}}" + c.before + "{{date}}.";
    const std::string filled = fillPromptPlaceholders(body, {"\xC3\xA9t\xC3\xA9", "", "2031-03-05"}).value();
    EXPECT_EQ(filled, c.before + "\xC3\xA9t\xC3\xA9" + c.before + "2031-03-05.");
    // The 3 is the accented selection (5 bytes, 3 units), 10 the date and 1 the full stop. For the
    // single emoji, 2 units long, that makes 2 * 2 + 14 = 18.
    EXPECT_EQ(utf16Length(filled), 2 * utf16Length(c.before) + 3 + 10 + 1);
  }
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

// Filled up to the limit and not one byte more, whether that byte comes
// from a value or from the prompt's own text before or after the last
// placeholder.
TEST(PromptPlaceholders, AFilledTextPastTheLimitIsRefused) {
  const std::string atLimit(filledPromptLimit, 'c');
  // The limit is 8 MiB, so this is 1 MiB: eight repeats fill exactly to the limit and the ninth
  // goes over.
  const std::string eighthOfLimit(filledPromptLimit / 8, 's');
  constexpr std::string_view clipboardPlaceholder = "{{clipboard}}";
  const std::string largestPromptFile(PromptFolder::promptFileLimit, 'c');
  struct Case {
    const char* name;
    std::string body;
    PromptPlaceholderValues values;
    bool filled;
  };
  // The two one-byte cases are refused at different points. Text before the placeholder is already
  // counted at the match and stops the search; with text after it the match ends exactly at the
  // limit, and only the final check, once the tail is added, refuses.
  const Case cases[] = {
      {"a value as long as the limit", "{{clipboard}}", {"", atLimit, "D"}, true},
      {"one more byte of text before it", "x{{clipboard}}", {"", atLimit, "D"}, false},
      {"one more byte of text after it", "{{clipboard}}x", {"", atLimit, "D"}, false},
      {"a selection repeated up to the limit", repeated("{{selection}}", 8), {eighthOfLimit, "", "D"}, true},
      {"a selection repeated past it", repeated("{{selection}}", 9), {eighthOfLimit, "", "D"}, false},
      {"a prompt file full of placeholders",
       repeated(clipboardPlaceholder, PromptFolder::promptFileLimit / clipboardPlaceholder.size()),
       {"", largestPromptFile, "D"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = fillPromptPlaceholders(c.body, c.values);
    if (c.filled) {
      ASSERT_TRUE(result.has_value());
      // Each accepted case is built to land exactly on the limit, so a check that already refused
      // at the limit would fail here.
      EXPECT_EQ(result->size(), filledPromptLimit);
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().description(), "Filled prompt too long to insert");
    }
  }
}

}  // namespace
}  // namespace wf
