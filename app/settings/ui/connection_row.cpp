/*
 * Lays out one connection as three lines of text beside two buttons. All texts are worked out once
 * in the constructor, so a row never updates itself: a change shows when its owner builds a new
 * row. The buttons only call the two functions passed in and know nothing of what these do.
 */
#include "app/settings/ui/connection_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/settings/connection_texts.h"
#include "app/settings/ui/settings_style.h"
#include "platform/base/text.h"

namespace wf {

using settings_style::qText;

ConnectionRow::ConnectionRow(const MCPConnection& connection, const TimeZone& zone, const Locale& locale,
                             std::function<void()> onShowConfig, std::function<void()> onRevoke, QWidget* parent)
    : QWidget(parent), useLine_(qText(ConnectionTexts::useLine(connection, zone, locale))) {
  setObjectName(QStringLiteral("connection"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(settings_style::plainText(qText(lineText(connection.name)), settings_style::mediumFont(), this));
  texts->addWidget(settings_style::plainText(qText(connection.accessSummary()), settings_style::captionFont(), this));
  texts->addWidget(settings_style::secondaryText(useLine_, settings_style::captionFont(), this));
  // The three lines keep 3 points between them however tall the row is
  // made; room to spare goes below them.
  texts->addStretch(1);
  // The stretch factor gives the texts all the spare width, which keeps the buttons at the right
  // edge.
  row->addLayout(texts, 1);
  setup_ = new QPushButton(QStringLiteral("Setup…"), this);
  revoke_ = new QPushButton(QStringLiteral("Revoke"), this);
  for (QPushButton* button : {setup_, revoke_}) {
    // Without this a button in a dialog could take Return when it has the focus.
    button->setAutoDefault(false);
    row->addWidget(button, 0, Qt::AlignTop);
  }
  // Both functions are called unchecked, so neither may be empty.
  connect(setup_, &QPushButton::clicked, this, [onShowConfig = std::move(onShowConfig)] { onShowConfig(); });
  connect(revoke_, &QPushButton::clicked, this, [onRevoke = std::move(onRevoke)] { onRevoke(); });
}

}  // namespace wf
