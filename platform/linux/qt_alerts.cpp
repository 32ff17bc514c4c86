#include "platform/linux/qt_alerts.h"

#include <QMessageBox>

namespace wf {

namespace {
QString qstring(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

void QtAlerts::runModal(std::string_view message, std::string_view informativeText) {
  QMessageBox box;
  box.setIcon(QMessageBox::Warning);
  box.setText(qstring(message));
  box.setInformativeText(qstring(informativeText));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

}  // namespace wf
