#pragma once
// The widget program's command line:
//   wrenfold-widget [--family small|medium|large] [--at X,Y]
//   wrenfold-widget --render PATH [--family small|medium|large] [--dark]
//   wrenfold-widget --help
// The family is medium unless given. Qt's own options are taken out before
// these are read.
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "widget/widget_family.h"

namespace wf {

struct WidgetCommandLine {
  struct Position {
    int x = 0;
    int y = 0;
    friend bool operator==(const Position&, const Position&) = default;
  };

  WidgetFamily family = WidgetFamily::systemMedium;
  // Where the window goes; none lets the window manager place it.
  std::optional<Position> position;
  // Draw one timeline entry into this PNG file and exit.
  std::optional<std::string> renderPath;
  // The rendering's colour scheme.
  bool dark = false;
  bool help = false;

  static constexpr std::string_view usage =
      "usage: wrenfold-widget [--family small|medium|large] [--at X,Y]\n"
      "       wrenfold-widget --render PATH [--family small|medium|large] [--dark]\n";
  // BSD's EX_USAGE.
  static constexpr int usageStatus = 64;

  struct Error {
    std::string message;
    std::string description() const { return message; }
    friend bool operator==(const Error&, const Error&) = default;
  };

  // The arguments after the program's name.
  static std::expected<WidgetCommandLine, Error> parse(std::span<const std::string_view> arguments);
  // Whether the arguments ask for a rendering, looked up before anything
  // else is read (the rendering needs no display).
  static bool asksForRendering(std::span<const std::string_view> arguments);
  // Whether Qt could start on some platform: the environment names a
  // display or a platform (`isSet` tells whether a variable is set), or the
  // arguments hold Qt's own -platform or -display option. Without one Qt
  // stops the program at once, so help and a mistake in the command line
  // are answered before Qt starts.
  static bool qtCanStart(std::span<const std::string_view> arguments,
                         const std::function<bool(const char* variable)>& isSet);
};

}  // namespace wf
