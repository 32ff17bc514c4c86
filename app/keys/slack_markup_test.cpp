#include "app/keys/slack_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace wf::MarkdownConverter {
namespace {

struct SlackCase {
  const char* name;
  std::string markdown;
  std::string slack;
};

class SlackMarkup : public testing::TestWithParam<SlackCase> {};

TEST_P(SlackMarkup, Converts) { EXPECT_EQ(convertMarkdownToSlack(GetParam().markdown), GetParam().slack); }

INSTANTIATE_TEST_SUITE_P(
    Passes, SlackMarkup,
    testing::Values(
        SlackCase{"bold_and_italic", "**Done** and *maybe*", "*Done* and _maybe_"},
        SlackCase{"bold_italic", "***both***", "*_both_*"},
        SlackCase{"underscore_bold_italic", "___both___", "*_both_*"},
        SlackCase{"underscore_bold", "__b__", "*b*"},
        SlackCase{"strike", "~~old~~", "~old~"},
        SlackCase{"link", "[site](u)", "<u|site>"},
        SlackCase{"heading_is_one_bold_line", "## Plan **B**", "*Plan B*"},
        SlackCase{"heading_needs_a_space", "#Plan", "#Plan"},
        SlackCase{"seven_hashes_are_not_a_heading", "####### x", "####### x"},
        SlackCase{"unmarked_text_unchanged", "a & b < c > d_e `f`", "a & b < c > d_e `f`"},
        SlackCase{"marks_in_code_are_converted_too", "`**x**`\n```\n*y*\n```", "`*x*`\n```\n_y_\n```"},
        SlackCase{"passes_stay_within_a_line", "*a\nb*", "*a\nb*"},
        SlackCase{"headings_line_by_line", "# One\ntext **b**\n### Three *i*", "*One*\ntext *b*\n*Three _i_*"},
        SlackCase{"lists_and_quotes_pass_through", "- item\n> quote\n1. one", "- item\n> quote\n1. one"},
        SlackCase{"its_own_control_characters_stay", "a\x01" "b **c** \x01\x01", "a\x01" "b *c* \x01\x01"},
        SlackCase{"a_control_character_in_a_heading_stays", "# a\x01" "b **c**", "*a\x01" "b c*"},
        SlackCase{"what_looks_like_the_marker_stays", std::string("x\x01\x03y \x01\x02", 7) + "**z**",
                  std::string("x\x01\x03y \x01\x02", 7) + "*z*"},
        SlackCase{"empty", "", ""}),
    [](const testing::TestParamInfo<SlackCase>& info) { return std::string(info.param.name); });

TEST(ConvertHeadingToSlack, RemovesTheMarkerAndTrims) {
  EXPECT_EQ(convertHeadingToSlack("#  \x01Plan\x01 B\t", "\x01"), "*Plan B*");
  EXPECT_EQ(convertHeadingToSlack("###### six", "\x01"), "*six*");
  EXPECT_EQ(convertHeadingToSlack("text # not", "\x01"), "text # not");
  EXPECT_EQ(convertHeadingToSlack("#", "\x01"), "#");
  EXPECT_EQ(convertHeadingToSlack("# ", "\x01"), "# ");
}

}  // namespace
}  // namespace wf::MarkdownConverter
