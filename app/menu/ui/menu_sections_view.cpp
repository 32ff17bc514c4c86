#include "app/menu/ui/menu_sections_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace wf {

MenuSectionsView::MenuSectionsView(std::function<void(const MenuLine&)> activate, QWidget* parent)
    : QListView(parent), activate_(std::move(activate)), delegate_(model_) {
  setModel(&model_);
  setItemDelegate(&delegate_);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(false);
  setMouseTracking(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  QObject::connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
}

int MenuSectionsView::contentHeight() const {
  int height = 0;
  for (const MenuLine& line : model_.lines()) height += delegate_.height(line);
  // Room below the last section.
  return model_.lines().empty() ? 0 : height + 4;
}

void MenuSectionsView::setCap(std::optional<int> cap) {
  cap_ = cap;
  const int content = contentHeight();
  setFixedHeight(cap_ ? std::min(*cap_, content) : content);
}

QSize MenuSectionsView::sizeHint() const {
  const int content = contentHeight();
  return {QListView::sizeHint().width(), cap_ ? std::min(*cap_, content) : content};
}

void MenuSectionsView::activateRow(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  const MenuLine& line = model_.line(row);
  if (line.click == MenuLine::Click::none) return;
  // The line is copied: what it runs may change the lines.
  MenuLine activated = line;
  if (activate_) activate_(activated);
}

void MenuSectionsView::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
      currentIndex().isValid()) {
    activateRow(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(event);
}

void MenuSectionsView::mouseMoveEvent(QMouseEvent* event) {
  QListView::mouseMoveEvent(event);
  // The current line follows the pointer, so hover and keyboard agree.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && (model_.flags(index) & Qt::ItemIsEnabled)) {
    if (index != currentIndex()) setCurrentIndex(index);
  } else {
    clearCurrent();
  }
}

bool MenuSectionsView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) clearCurrent();
  return QListView::viewportEvent(event);
}

void MenuSectionsView::hideEvent(QHideEvent* event) {
  clearCurrent();
  QListView::hideEvent(event);
}

void MenuSectionsView::clearCurrent() {
  if (selectionModel() && (currentIndex().isValid() || selectionModel()->hasSelection())) selectionModel()->clear();
}

}  // namespace wf
