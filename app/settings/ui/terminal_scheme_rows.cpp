/*
 * Builds the rows once, then keeps them in step with the store. A change in the store asks later_
 * for a refresh, which rereads the scheme name, the switch and the status and replaces the status
 * line. The follow switch works the other way and writes into the store.
 */
#include "app/settings/ui/terminal_scheme_rows.h"

#include <QHBoxLayout>

#include "app/settings/ui/settings_style.h"
#include "platform/base/text.h"

namespace wf {

using namespace settings_style;

TerminalSchemeRows::TerminalSchemeRows(TerminalSchemeStore& store, std::function<void()> importScheme,
                                       bool mayFollowTerminal, QWidget* parent)
    : QWidget(parent),
      store_(store),
      name_(secondaryText({}, bodyFont())),
      import_(new QPushButton(QStringLiteral("Import scheme…"))),
      later_(*this, [this] { refresh(); }) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* schemeRow = new QHBoxLayout;
  schemeRow->addWidget(new QLabel(QStringLiteral("Terminal scheme")));
  schemeRow->addStretch(1);
  name_->setWordWrap(false);
  name_->setMaximumWidth(260);
  name_->setTextFormat(Qt::PlainText);
  schemeRow->addWidget(name_);
  schemeRow->addWidget(import_);
  column->addLayout(schemeRow);
  // Called on a click without a check, so importScheme must hold a function.
  QObject::connect(import_, &QPushButton::clicked, this, [importScheme = std::move(importScheme)] { importScheme(); });

  if (mayFollowTerminal) {
    // switchRow sets follow_, so the connect has to come after it. Without this branch follow_
    // stays null and refresh skips it.
    column->addWidget(switchRow(QStringLiteral("Follow my terminal"),
                                QStringLiteral("Uses the theme in Ghostty's config and changes with it."), follow_));
    QObject::connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
      if (*store_.followsGhostty != on) store_.followsGhostty.set(on);
    });
  }

  statusHolder_ = new QVBoxLayout;
  statusHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(statusHolder_);

  // A handler of willChange may still see the old values, so reading the store waits for the next
  // turn.
  change_ = store_.willChange.connect([this] { later_.request(); });
  refresh();
}

QString TerminalSchemeRows::statusText() const { return statusText_; }

void TerminalSchemeRows::refresh() {
  // One line: a long name is cut with an ellipsis, measured over what a line
  // can show of it.
  const QString schemeName =
      store_.scheme->has_value() ? qText(lineText((*store_.scheme)->name)) : QStringLiteral("None yet");
  name_->setText(name_->fontMetrics().elidedText(schemeName, Qt::ElideRight, name_->maximumWidth()));
  name_->setToolTip(schemeName);
  if (follow_) {
    // Without the blocker, setChecked would emit toggled and run the handler that writes to the
    // store.
    QSignalBlocker quiet(follow_);
    follow_->setChecked(*store_.followsGhostty);
  }

  // Deleting the label also takes it out of its layout. The pointer is cleared because the
  // branches below may make no new one.
  if (status_) delete status_;
  status_ = nullptr;
  statusText_.clear();
  // The first match wins: with both a problem and a notice, only the problem shows. With a scheme
  // and neither of them, no status line is made.
  if (store_.problem->has_value()) {
    statusText_ = qText(**store_.problem);
    status_ = problemLabel(statusText_, nullptr, calloutFont());
  } else if (std::optional<std::string> notice = store_.adjustmentNotice()) {
    statusText_ = qText(*notice);
    status_ = secondaryText(statusText_, calloutFont());
  } else if (!store_.scheme->has_value()) {
    statusText_ = QStringLiteral("Import an iTerm2, Ghostty or base16 scheme, or drop one onto Settings.");
    status_ = secondaryText(statusText_, calloutFont());
  }
  // The label is made without a parent; adding it to the layout gives it one, which then owns it.
  if (status_) statusHolder_->addWidget(status_);
}

}  // namespace wf
