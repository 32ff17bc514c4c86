#include "app/settings/ui/guides_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings/ui/settings_look.h"

namespace wf {

using namespace settings_look;

GuidesRow::GuidesRow(std::string address, std::function<void(const std::string&)> open, QWidget* parent)
    : QPushButton(parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(QStringLiteral("Guides and tips"));
  setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 2, 0, 2);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(new QLabel(QStringLiteral("Guides and tips")));
  column->addWidget(captionLabel(QStringLiteral("Shortcuts, Meetings, Prompts and dictation, explained.")));
  row->addLayout(column, 1);
  QLabel* arrow = symbolLabel("arrow.up.right", palette().color(QPalette::PlaceholderText), 12);
  arrow->setAccessibleName({});
  row->addWidget(arrow);
  for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  setMinimumHeight(row->sizeHint().height());
  QObject::connect(this, &QPushButton::clicked, this, [address = std::move(address), open = std::move(open)] {
    open(address);
  });
}

}  // namespace wf
