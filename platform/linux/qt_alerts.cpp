#include "platform/linux/qt_alerts.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// The widest an informative line is kept whole, in average characters: a
// terminal's line, and still easy to read.
constexpr int widestWholeLineInCharacters = 80;

QString qstring(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The width at which each line of the label's text shows whole, up to the
// widest kept whole. Half the screen stays within the box's own limit
// (QMessageBox gives a box the screen's width less 480 pixels, or the whole
// of a screen up to 1024 wide), so the box never cuts a line it was made to
// hold.
int wholeLinesWidth(const QLabel& label) {
  const QFontMetricsF metrics(label.font());
  qreal widest = 0;
  for (const QString& line : label.text().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  int limit = int(metrics.averageCharWidth() * widestWholeLineInCharacters);
  if (const QScreen* screen = label.screen()) limit = std::min(limit, screen->availableGeometry().width() / 2);
  return std::min(int(std::ceil(widest)), limit);
}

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
  // The box would wrap the informative text at the message's width, and Qt
  // breaks a path after any "/": each of its lines (a path on a line of its
  // own) is kept whole where the box can be wide enough, and breaks only
  // past that.
  box->ensurePolished();
  for (QLabel* label : box->findChildren<QLabel*>())
    if (!informativeText.empty() && label->text() == box->informativeText())
      label->setMinimumWidth(wholeLinesWidth(*label));
  return box;
}

void QtAlerts::runModal(std::string_view message, std::string_view informativeText) {
  makeBox(message, informativeText)->exec();
}

}  // namespace wf
