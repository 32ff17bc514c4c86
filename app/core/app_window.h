#pragma once
// The application's windows: their identifiers, titles and sizes. The
// settings, notebook and welcome windows are opened by identifier; the menu
// window is what the tray icon opens.
#include <span>
#include <string_view>

namespace wf {

struct AppWindow {
  // How a window's size may change.
  enum class Sizing {
    // The user may resize it freely.
    resizable,
    // It may grow but never shrink below its content's minimum size.
    atLeastContentMinimum,
    // It takes its content's size and keeps it.
    contentSize,
  };

  std::string_view identifier;
  std::string_view title;  // empty for a window without a title
  // The size a newly made window gets; 0 × 0 lets the content decide.
  int defaultWidth = 0;
  int defaultHeight = 0;
  Sizing sizing = Sizing::resizable;
  // Placed at the centre of the screen when made (else the window places
  // itself).
  bool centred = true;

  static constexpr std::string_view settings = "settings";
  static constexpr std::string_view notebook = "notebook";
  static constexpr std::string_view welcome = "welcome";
  static constexpr std::string_view menu = "menu";

  // Every window, the menu first.
  static std::span<const AppWindow> all();
  // The window with this identifier; null for any other.
  static const AppWindow* find(std::string_view identifier);
};

}  // namespace wf
