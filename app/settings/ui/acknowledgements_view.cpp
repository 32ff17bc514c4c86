/*
 * Builds a fixed-size dialog from a heading, a read-only text that takes the spare height, and a
 * button that accepts the dialog. The text is set once, in the constructor.
 */
#include "app/settings/ui/acknowledgements_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/caret/ui/theme_colours.h"

namespace wf {

AcknowledgementsView::AcknowledgementsView(const QString& content, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit), done_(new QPushButton(QStringLiteral("Done"))) {
  setWindowTitle(QStringLiteral("Acknowledgements"));
  setFixedSize(600, 480);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(12);
  auto* heading = new QLabel(QStringLiteral("Acknowledgements"));
  heading->setFont(systemFont(13, QFont::DemiBold));
  column->addWidget(heading);

  text_->setReadOnly(true);
  // Set after setReadOnly, which chooses interaction flags itself and would replace these.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setFont(systemFont(10, QFont::Normal, true));
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setPlainText(content);
  // Return belongs to "Done", not to the text.
  text_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(text_, 1);

  // The stretch takes the free width and so pushes the button to the row's far end.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  done_->setDefault(true);
  done_->setAutoDefault(true);
  buttons->addWidget(done_);
  column->addLayout(buttons);
  QObject::connect(done_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace wf
