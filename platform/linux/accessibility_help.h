#pragma once
// Linux has no settings page that grants one application the right to read
// and type keys: X11 lets any client of the display do it, Wayland lets
// none. So the places that would open the system's Accessibility page (the
// settings window, the welcome window, a failed keystroke) show one help
// dialog instead, saying what the session needs.
//
// Main thread only; needs a QApplication.
#include <QMessageBox>
#include <memory>
#include <string_view>

namespace wf {

inline constexpr std::string_view accessibilityHelpText =
    "Wrenfold reads Caps Lock and types for you through the X11 display. Sign in to an X11 session (for example "
    "\"GNOME on Xorg\" or Xfce) to use the Vetch key; on a Wayland session only X11 windows can be reached.";

// Whether `address` names the system's Accessibility page (either of the
// forms the logic uses).
bool isAccessibilitySettingsAddress(std::string_view address);

// The help dialog: the text and an OK button.
std::unique_ptr<QMessageBox> makeAccessibilityHelpDialog();

// Shows the dialog and returns once the user has closed it.
void showAccessibilityHelp();

}  // namespace wf
