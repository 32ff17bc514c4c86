/*
 * Turns one log entry into a row of single-line labels, all filled in by the constructor; a
 * changed entry needs a new row. The stretch after the connection splits the row, with time and
 * connection on one side and tool, space and result on the other.
 */
#include "app/settings/ui/activity_row.h"

#include <QHBoxLayout>

#include "app/caret/ui/theme_colours.h"
#include "app/settings/connection_texts.h"
#include "app/settings/ui/settings_style.h"
#include "platform/base/text.h"

namespace wf {

using settings_style::qText;

ActivityRow::ActivityRow(const MCPActivityEntry& entry, const TimeZone& zone, const Locale& locale, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("activity"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(8);
  // Monospaced digits keep the times and columns from jumping line to line.
  const QFont font = settings_style::monospacedFont(settings_style::captionPoints);
  auto single = [&](QLabel* label) {
    label->setWordWrap(false);
    return label;
  };
  row->addWidget(single(settings_style::secondaryText(qText(ConnectionTexts::activityTime(entry.time, zone, locale)),
                                                      font, this)));
  // An entry without a connection has nothing to dereference, so the fixed text stands in for the
  // name.
  connection_ = single(settings_style::plainText(
      entry.connection ? qText(lineText(*entry.connection)) : QStringLiteral("Unknown token"), font, this));
  row->addWidget(connection_);
  row->addStretch(1);
  row->addWidget(single(settings_style::plainText(qText(entry.tool), font, this)));
  space_ = single(settings_style::secondaryText(qText(entry.spaceLabel()), font, this));
  row->addWidget(space_);
  result_ = single(settings_style::plainText(qText(entry.result), font, this));
  // The match is exact: an empty result or "OK" counts as a problem too and takes the warning
  // tint.
  resultIsProblem_ = entry.result != "ok";
  if (resultIsProblem_)
    settings_style::setTextTint(*result_, settings_style::Tint::warning);
  else
    result_->setForegroundRole(QPalette::PlaceholderText);
  row->addWidget(result_);
}

}  // namespace wf
