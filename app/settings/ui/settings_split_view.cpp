#include "app/settings/ui/settings_split_view.h"

#include <QEvent>
#include <QHBoxLayout>

#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

namespace {
// The system's standard padding around a page.
constexpr int detailPadding = 20;
}  // namespace

SettingsSplitView::SettingsSplitView(const SettingsSections& sections, Published<SettingsTab>& selection,
                                     QWidget* parent)
    : QWidget(parent),
      sections_(sections),
      selection_(selection),
      rows_(sections.sidebar()),
      sidebar_(new QListWidget),
      title_(new QLabel) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);

  sidebar_->setFixedWidth(sidebarWidth);
  sidebar_->setFrameShape(QFrame::NoFrame);
  sidebar_->setIconSize(QSize(16, 16));
  sidebar_->setSpacing(2);
  sidebar_->setFont(systemFont(13));
  sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
  sidebar_->setAccessibleName(QStringLiteral("Sections"));
  for (SettingsTab tab : rows_) {
    auto* item = new QListWidgetItem(settings_style::qText(wf::title(tab)), sidebar_);
    item->setSizeHint(QSize(sidebarWidth - 16, 30));
  }
  drawSymbols();
  columns->addWidget(sidebar_);

  auto* separator = new QFrame;
  separator->setFrameShape(QFrame::VLine);
  separator->setForegroundRole(QPalette::Mid);
  separator->setFixedWidth(1);
  columns->addWidget(separator);

  auto* detail = new QWidget;
  detail_ = new QVBoxLayout(detail);
  detail_->setContentsMargins(detailPadding, 14, detailPadding, detailPadding);
  detail_->setSpacing(14);
  title_->setFont(systemFont(17, QFont::Bold));
  detail_->addWidget(title_);
  columns->addWidget(detail, 1);

  QObject::connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] { sidebarSelectionChanged(); });
  subscription_ = selection_.subscribe([this](const SettingsTab& tab) { show(tab); });
}

void SettingsSplitView::show(SettingsTab tab) {
  highlight(tab);
  if (shown_ == tab) return;
  shown_ = tab;
  title_->setText(settings_style::qText(wf::title(tab)));
  if (page_) delete page_.data();
  page_ = nullptr;
  if (const SettingsSection* section = sections_.find(tab)) {
    page_ = section->makePage();
    detail_->addWidget(page_, 1);
  } else {
    // Nothing to show: the title stays at the top.
    auto* empty = new QWidget;
    page_ = empty;
    detail_->addWidget(empty, 1);
  }
}

void SettingsSplitView::highlight(SettingsTab tab) {
  highlighting_ = true;
  auto row = std::find(rows_.begin(), rows_.end(), tab);
  if (row == rows_.end()) {
    // No current row either: the list would frame its first row when it
    // takes the focus, and no row stands for this section.
    sidebar_->setCurrentIndex(QModelIndex());
    sidebar_->clearSelection();
  } else {
    sidebar_->setCurrentRow(int(row - rows_.begin()));
  }
  highlighting_ = false;
}

void SettingsSplitView::sidebarSelectionChanged() {
  if (highlighting_) return;
  const QList<QListWidgetItem*> selected = sidebar_->selectedItems();
  if (selected.isEmpty()) {
    // One section always stays selected.
    highlight(*selection_);
    return;
  }
  const SettingsTab tab = rows_[std::size_t(sidebar_->row(selected.front()))];
  if (tab != *selection_) selection_.set(tab);
}

void SettingsSplitView::drawSymbols() {
  // The accent colour, and on the selection's fill its text colour.
  const QColor colour = palette().color(QPalette::Link);
  const QColor selected = palette().color(QPalette::HighlightedText);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    QIcon icon(SystemSymbol::pixmap(symbol(rows_[row]), 16, colour, 2));
    icon.addPixmap(SystemSymbol::pixmap(symbol(rows_[row]), 16, selected, 2), QIcon::Selected);
    sidebar_->item(int(row))->setIcon(icon);
  }
}

void SettingsSplitView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) drawSymbols();
}

}  // namespace wf
