/*
 * Keeps the fixed table of the application's windows and finds a row by its identifier with a
 * linear search; the span and the pointers handed out refer to that static table, so they stay
 * valid while the program runs.
 */
#include "app/core/app_window.h"

#include <array>

namespace wf {

namespace {

constexpr std::array<AppWindow, 4> windows = {{
    {AppWindow::menu, "", 0, 0, AppWindow::Sizing::contentSize, false},
    {AppWindow::settings, "Wrenfold Settings", 760, 520, AppWindow::Sizing::atLeastContentMinimum, true},
    {AppWindow::notebook, "Notebook", 700, 500, AppWindow::Sizing::resizable, true},
    {AppWindow::welcome, "Welcome to Wrenfold", 0, 0, AppWindow::Sizing::contentSize, true},
}};

}  // namespace

std::span<const AppWindow> AppWindow::all() { return windows; }

const AppWindow* AppWindow::find(std::string_view identifier) {
  for (const AppWindow& window : windows)
    if (window.identifier == identifier) return &window;
  return nullptr;
}

}  // namespace wf
