#pragma once
// The modal alert about a microphone that cannot be used, with a button
// that opens the sound settings.
#include <functional>
#include <memory>

class QMessageBox;

namespace wf {

// The alert with its two buttons, "Open Sound Settings" (the default) and
// "Cancel"; not shown yet.
std::unique_ptr<QMessageBox> makeMicrophoneDeniedAlert();

// Brings the alert to the front, runs it modally and, when the first
// button was chosen, calls `openSoundSettings`.
void runMicrophoneDeniedAlert(QMessageBox& alert, const std::function<void()>& openSoundSettings);

// Starts the desktop's sound settings: the first of GNOME's, KDE's and
// pavucontrol that is installed. False when none could be started.
bool openSoundSettings();

}  // namespace wf
