/*
 * Turns the program's arguments into a checked set of options, or into one message about the first
 * mistake met. Parsing walks the arguments once from left to right, then checks which options may
 * stand together, so their order does not matter. The two other queries scan the raw arguments
 * without validating them and can be asked before parsing.
 */
#include "widget/widget_command_line.h"

#include <charconv>

namespace wf {

namespace {

// The whole text must be the number: "4.5" stops at the point, "40px" at the p, and "99999999999"
// overflows an int, so each gives none. A leading plus sign or space is refused too.
std::optional<int> integer(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "X,Y" with two whole numbers, either may be negative.
std::optional<WidgetCommandLine::Position> positionIn(std::string_view text) {
  // Splits at the first comma: "1,2,3" leaves "2,3" for y, which is no whole number. "40," leaves
  // an empty y, refused as well.
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = integer(text.substr(0, comma));
  auto y = integer(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return WidgetCommandLine::Position{*x, *y};
}

std::unexpected<WidgetCommandLine::Error> failure(std::string message) {
  return std::unexpected(WidgetCommandLine::Error{std::move(message)});
}

}  // namespace

std::expected<WidgetCommandLine, WidgetCommandLine::Error> WidgetCommandLine::parse(
    std::span<const std::string_view> arguments) {
  WidgetCommandLine line;
  // The family has a default, so its value cannot tell whether the option was given; the other two
  // are optionals and can.
  bool familyGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view option = arguments[i];
    if (option == "--help" || option == "-h") {
      // The walk goes on after help, so a mistake elsewhere in the line is still reported.
      line.help = true;
      continue;
    }
    if (option == "--dark") {
      line.dark = true;
      continue;
    }
    if (option != "--family" && option != "--at" && option != "--render")
      return failure("unknown option " + std::string(option));
    if (i + 1 == arguments.size()) return failure(std::string(option) + " needs a value");
    // Takes the next argument whatever it looks like and steps past it: "--render --dark" names a
    // file "--dark" and leaves dark unset.
    std::string_view value = arguments[++i];
    if (option == "--family") {
      auto family = familyNamed(value);
      if (!family) return failure("the family is small, medium or large, not " + std::string(value));
      if (familyGiven) return failure("--family is given twice");
      familyGiven = true;
      line.family = *family;
    } else if (option == "--at") {
      auto at = positionIn(value);
      if (!at) return failure("--at takes X,Y in whole pixels, not " + std::string(value));
      if (line.position) return failure("--at is given twice");
      line.position = *at;
    } else {
      if (value.empty()) return failure("--render needs a file name");
      if (line.renderPath) return failure("--render is given twice");
      line.renderPath = std::string(value);
    }
  }
  if (line.dark && !line.renderPath) return failure("--dark goes with --render");
  if (line.position && line.renderPath) return failure("--at does not go with --render");
  return line;
}

bool WidgetCommandLine::asksForRendering(std::span<const std::string_view> arguments) {
  for (std::string_view argument : arguments)
    if (argument == "--render") return true;
  return false;
}

bool WidgetCommandLine::qtCanStart(std::span<const std::string_view> arguments,
                                   const std::function<bool(const char* variable)>& isSet) {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (isSet(variable)) return true;
  // Qt takes its options with one dash or two.
  for (std::string_view argument : arguments) {
    // Shortens the loop's own view, not the caller's: "--platform=offscreen" becomes
    // "-platform=offscreen" and one set of comparisons serves both spellings.
    if (argument.starts_with("--")) argument.remove_prefix(1);
    if (argument == "-platform" || argument.starts_with("-platform=") || argument == "-display") return true;
  }
  return false;
}

}  // namespace wf
