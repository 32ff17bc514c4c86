/*
 * Builds the microphone alert, runs it and starts a sound settings program. Building is separate
 * from running, and the action is passed in, so a caller can inspect the alert or replace what its
 * button does.
 */
#include "app/dictation/ui/microphone_denied_alert.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include "app/dictation/microphone_denied_alert_text.h"

namespace wf {

namespace {
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }
}  // namespace

std::unique_ptr<QMessageBox> makeMicrophoneDeniedAlert() {
  auto alert = std::make_unique<QMessageBox>();
  alert->setIcon(QMessageBox::Warning);
  alert->setText(text(microphoneDeniedAlert::message));
  alert->setInformativeText(text(microphoneDeniedAlert::informativeText));
  QPushButton* open = alert->addButton(text(microphoneDeniedAlert::openButton), QMessageBox::AcceptRole);
  alert->addButton(text(microphoneDeniedAlert::cancelButton), QMessageBox::RejectRole);
  alert->setDefaultButton(open);
  return alert;
}

void runMicrophoneDeniedAlert(QMessageBox& alert, const std::function<void()>& openSoundSettings) {
  alert.raise();
  alert.activateWindow();
  alert.exec();
  // Decides by role, so the button's wording can change freely. The null check covers an alert
  // that ended without a clicked button. The name called here is the parameter, which hides the
  // function below.
  if (alert.clickedButton() && alert.buttonRole(alert.clickedButton()) == QMessageBox::AcceptRole)
    openSoundSettings();
}

bool openSoundSettings() {
  // startDetached returns false when a program cannot be started, which moves on to the next one.
  return QProcess::startDetached("gnome-control-center", {"sound"}) ||
         QProcess::startDetached("systemsettings", {"kcm_pulseaudio"}) ||
         QProcess::startDetached("pavucontrol", {});
}

}  // namespace wf
