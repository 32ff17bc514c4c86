/*
 * Draws one prompts folder as a row: a handle, a column of texts about its scan, and buttons that
 * call back to the owner. The column depends on the result: a waiting text without one, otherwise
 * name and path, then an error or the prompt count, then the skipped files. The row is built once
 * from the result it is given, and texts_ gathers the column's texts in the order they appear.
 */
#include "app/settings/ui/prompts_folder_row.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/settings/prompts_section.h"
#include "app/settings/ui/elided_label.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

PromptsFolderRow::PromptsFolderRow(const std::optional<PromptsFolderResult>& result, std::function<void()> onRemove,
                                   std::function<void()> onChooseAgain, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("promptsFolder"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 2, 10, 2);
  row->setSpacing(8);
  row->addWidget(settings_style::symbolLabel("line.3.horizontal", 13, settings_style::Tint::secondary, this,
                                              settings_style::SymbolFrame::exact), 0,
                 Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(3);
  auto secondary = [&](const QString& text, const QFont& font) {
    texts_ << text;
    column->addWidget(settings_style::secondaryText(text, font, this));
  };
  if (!result) {
    secondary(QStringLiteral("Scanning…"), settings_style::bodyFont());
  } else {
    if (result->path) {
      const QString path = qText(*result->path);
      const QString name = QFileInfo(path).fileName();
      // The full path is recorded here, even where the label below shortens it.
      texts_ << name << path;
      column->addWidget(settings_style::plainText(name, settings_style::mediumFont(), this));
      auto* pathLabel = new ElidedLabel(path, Qt::ElideMiddle, this);
      pathLabel->setFont(settings_style::captionFont());
      pathLabel->setForegroundRole(QPalette::PlaceholderText);
      column->addWidget(pathLabel);
    }
    // An error takes the place of the count, but files skipped by the scan are still listed after
    // it.
    if (result->error) {
      texts_ << qText(*result->error);
      column->addWidget(settings_style::problemLabel(qText(*result->error), this));
    } else {
      const std::size_t count = result->scan.prompts.size();
      texts_ << qText(PromptsSection::promptCount(count));
      column->addWidget(settings_style::plainText(texts_.back(), settings_style::bodyFont(), this));
      // The hint is for a folder where nothing turned up at all. If files were skipped, the list
      // below already explains the zero.
      if (count == 0 && result->scan.skipped.empty())
        secondary(qText(PromptsSection::nothingFoundHint()), settings_style::captionFont());
    }
    if (!result->scan.skipped.empty()) {
      secondary(QStringLiteral("Skipped:"), settings_style::captionFont());
      for (const SkippedPrompt& skipped : result->scan.skipped) {
        auto* line = new QHBoxLayout;
        auto* path = new ElidedLabel(qText(skipped.path), Qt::ElideMiddle, this);
        path->setFont(settings_style::captionFont());
        // The path takes the spare width and loses its middle when space is short, while the
        // reason stays whole on one line.
        line->addWidget(path, 1);
        const QString reason = qText(skipped.reason.message());
        texts_ << qText(skipped.path) << reason;
        auto* reasonLabel = settings_style::secondaryText(reason, settings_style::captionFont(), this);
        reasonLabel->setWordWrap(false);
        line->addWidget(reasonLabel);
        column->addLayout(line);
      }
    }
  }
  row->addLayout(column, 1);
  if (result && result->isStale) {
    chooseAgain_ = new QPushButton(QStringLiteral("Choose Folder Again…"), this);
    // The callback is moved into the connection and so lives as long as it does. It must hold a
    // function, since calling an empty std::function throws.
    connect(chooseAgain_, &QPushButton::clicked, this, [onChooseAgain = std::move(onChooseAgain)] { onChooseAgain(); });
    row->addWidget(chooseAgain_, 0, Qt::AlignTop);
  }
  remove_ = new QToolButton(this);
  remove_->setAutoRaise(true);
  settings_style::showSymbol(*remove_, "minus.circle.fill", 13, settings_style::Tint::secondary);
  remove_->setToolTip(QStringLiteral("Remove this folder from the list"));
  // The button shows only a symbol, so the tooltip's words also serve as its name for screen
  // readers.
  remove_->setAccessibleName(remove_->toolTip());
  connect(remove_, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
  row->addWidget(remove_, 0, Qt::AlignTop);
}

}  // namespace wf
