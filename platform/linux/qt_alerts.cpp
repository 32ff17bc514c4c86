#include "platform/linux/qt_alerts.h"

#include <QLabel>

namespace wf {

namespace {
QString qstring(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

std::unique_ptr<QMessageBox> QtAlerts::makeBox(std::string_view message, std::string_view informativeText) {
  auto box = std::make_unique<QMessageBox>();
  box->setIcon(QMessageBox::Warning);
  box->setText(qstring(message));
  box->setInformativeText(qstring(informativeText));
  box->setStandardButtons(QMessageBox::Ok);
  // Both texts may carry names from outside (a file's, a folder's): never
  // markup, never links. The box's own text format reaches the message
  // only, so each label is told.
  for (QLabel* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  return box;
}

void QtAlerts::runModal(std::string_view message, std::string_view informativeText) {
  makeBox(message, informativeText)->exec();
}

}  // namespace wf
