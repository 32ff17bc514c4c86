/*
 * Recognises the system's settings address and shows a modal help box in its place; building the
 * box is kept apart from showing it.
 */
#include "platform/linux/accessibility_help.h"

namespace wf {

bool isAccessibilitySettingsAddress(std::string_view address) {
  return address.starts_with("x-apple.systempreferences:") && address.ends_with("Privacy_Accessibility");
}

std::unique_ptr<QMessageBox> makeAccessibilityHelpDialog() {
  auto box = std::make_unique<QMessageBox>();
  box->setIcon(QMessageBox::Information);
  box->setWindowTitle(QStringLiteral("Wrenfold"));
  // A string_view promises no terminating zero, so its length is passed along.
  box->setText(QString::fromUtf8(accessibilityHelpText.data(), qsizetype(accessibilityHelpText.size())));
  box->setStandardButtons(QMessageBox::Ok);
  return box;
}

void showAccessibilityHelp() { makeAccessibilityHelpDialog()->exec(); }

}  // namespace wf
