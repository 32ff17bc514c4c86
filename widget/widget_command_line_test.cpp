/*
 * Checks the command line's parsing and the two early queries on plain lists of words, without
 * starting Qt or the program. Tables pair arguments with the options they should give, or with the
 * exact message they should be refused with. The environment is replaced by a list of names, so
 * results do not depend on the machine's display.
 */
#include "widget/widget_command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace wf {
namespace {

using Position = WidgetCommandLine::Position;

// Lets a test write its arguments in braces; the vector converts to the span that parsing takes.
// The result owns its file name and message, so it may outlive the vector.
std::expected<WidgetCommandLine, WidgetCommandLine::Error> parse(std::vector<std::string_view> arguments) {
  return WidgetCommandLine::parse(arguments);
}

TEST(WidgetCommandLine, ReadsTheForms) {
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    WidgetFamily family;
    std::optional<Position> position;
    std::optional<std::string> render;
    bool dark;
  };
  // The options come in differing orders, with --dark once ahead of the --render it depends on,
  // because combinations are checked only after the last argument. The -1280 shows that a value
  // starting with a dash is not taken for an option.
  const Case cases[] = {
      {"nothing: medium where the window manager puts it", {}, WidgetFamily::systemMedium, std::nullopt,
       std::nullopt, false},
      {"small at a place", {"--family", "small", "--at", "40,60"}, WidgetFamily::systemSmall, Position{40, 60},
       std::nullopt, false},
      {"negative coordinates on a screen to the left", {"--at", "-1280,0", "--family", "large"},
       WidgetFamily::systemLarge, Position{-1280, 0}, std::nullopt, false},
      {"a light rendering", {"--render", "/tmp/w.png", "--family", "medium"}, WidgetFamily::systemMedium,
       std::nullopt, "/tmp/w.png", false},
      {"a dark rendering", {"--dark", "--render", "w.png", "--family", "large"}, WidgetFamily::systemLarge,
       std::nullopt, "w.png", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = parse(c.arguments);
    // Ends the test on a refusal and prints its reason, since the fields below may be read only
    // from a parsed line.
    ASSERT_TRUE(line.has_value()) << line.error().description();
    EXPECT_EQ(line->family, c.family);
    EXPECT_EQ(line->position, c.position);
    EXPECT_EQ(line->renderPath, c.render);
    EXPECT_EQ(line->dark, c.dark);
    // Help must stay off unless asked for.
    EXPECT_FALSE(line->help);
  }
}

TEST(WidgetCommandLine, RefusesWhatItCannotMeanWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string message;
  };
  // Each message names the first rule broken. A lone "--render" runs out of arguments and needs a
  // value, while an empty string is a value and fails later as a file name. "40,60px" fails
  // because text is left after the number, and "99999999999,0" because the number does not fit an
  // int.
  const Case cases[] = {
      {"unknown option", {"--size", "small"}, "unknown option --size"},
      {"a stray word", {"small"}, "unknown option small"},
      {"unknown family", {"--family", "huge"}, "the family is small, medium or large, not huge"},
      {"family in capitals", {"--family", "Small"}, "the family is small, medium or large, not Small"},
      {"family without a value", {"--family"}, "--family needs a value"},
      {"position without a comma", {"--at", "40"}, "--at takes X,Y in whole pixels, not 40"},
      {"position with a fraction", {"--at", "4.5,6"}, "--at takes X,Y in whole pixels, not 4.5,6"},
      {"position with a missing half", {"--at", "40,"}, "--at takes X,Y in whole pixels, not 40,"},
      {"position with trailing text", {"--at", "40,60px"}, "--at takes X,Y in whole pixels, not 40,60px"},
      {"position too large", {"--at", "99999999999,0"}, "--at takes X,Y in whole pixels, not 99999999999,0"},
      {"rendering without a file", {"--render"}, "--render needs a value"},
      {"rendering to an empty name", {"--render", ""}, "--render needs a file name"},
      {"dark belongs to a rendering", {"--dark"}, "--dark goes with --render"},
      {"a rendering has no place", {"--render", "w.png", "--at", "1,2"}, "--at does not go with --render"},
      {"family twice", {"--family", "small", "--family", "large"}, "--family is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = parse(c.arguments);
    // The error may be read only when there is no parsed line, so a wrongly accepted case stops
    // the test here.
    ASSERT_FALSE(line.has_value());
    EXPECT_EQ(line.error().description(), c.message);
  }
}

TEST(WidgetCommandLine, QtCanStartOnlyWithADisplayOrAPlatform) {
  struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    std::vector<std::string> set;
    bool canStart;
  };
  // Either source is enough by itself: one variable with no arguments, or one Qt option with
  // nothing set. The last case sets HOME, which says nothing about a display and must not count.
  const Case cases[] = {
      {"nothing set", {"--help"}, {}, false},
      {"an X display", {}, {"DISPLAY"}, true},
      {"a Wayland display", {}, {"WAYLAND_DISPLAY"}, true},
      {"a platform in the environment", {}, {"QT_QPA_PLATFORM"}, true},
      {"Qt's platform option", {"-platform", "offscreen"}, {}, true},
      {"Qt's platform option with two dashes", {"--platform", "offscreen"}, {}, true},
      {"Qt's display option", {"-display", ":1"}, {}, true},
      {"an unknown option", {"--colour", "teal"}, {"HOME"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for the environment: a variable is set when the case lists it. The comparison is
    // by content, as the list holds strings and the name is a C string.
    auto isSet = [&](const char* name) { return std::ranges::find(c.set, name) != c.set.end(); };
    EXPECT_EQ(WidgetCommandLine::qtCanStart(c.arguments, isSet), c.canStart);
  }
}

TEST(WidgetCommandLine, HelpAndTheRenderingLookAhead) {
  EXPECT_TRUE(parse({"--help"})->help);
  // Named vectors, because a span only views elements that are stored elsewhere. The option stands
  // third here, so the scan must look past the first argument.
  const std::vector<std::string_view> rendering{"--family", "small", "--render", "x.png"};
  const std::vector<std::string_view> running{"--family", "small"};
  EXPECT_TRUE(WidgetCommandLine::asksForRendering(rendering));
  EXPECT_FALSE(WidgetCommandLine::asksForRendering(running));
}

}  // namespace
}  // namespace wf
