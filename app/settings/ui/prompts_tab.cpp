/*
 * Draws the store's folders as rows and turns drags, clicks and row callbacks into calls on the
 * store or AppState. No handler edits the rows itself: a change in the store requests a redraw,
 * and render() builds the whole list anew from folders() and results(). A drag is the one case
 * where the list changes first, and moveFolders() then brings the store into the same order.
 */
#include "app/settings/ui/prompts_tab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app/settings/prompts_section.h"
#include "app/settings/ui/box_frame.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using settings_style::qText;

PromptsTab::PromptsTab(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), store_(state.promptsStore()) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(
      settings_style::secondaryText(qText(PromptsSection::introduction()), settings_style::calloutFont(), this));
  list_ = new QListWidget(this);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are dragged with the mouse; nothing is selected or focused.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setDragDropMode(QAbstractItemView::InternalMove);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The target row is counted in the numbering before the move, which is also how moveFolders()
  // counts. Dragging the first of three folders to the end gives start 0, end 0 and row 3.
  connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
            std::vector<std::size_t> sources;
            for (int i = start; i <= end; ++i) sources.push_back(static_cast<std::size_t>(i));
            // The list has moved its items already; put the store's folders
            // in the same order.
            moveFolders(sources, static_cast<std::size_t>(row));
          });
  column->addWidget(list_, 1);
  // The viewport is watched rather than the tab, because its width is what the empty line has to
  // fit.
  list_->viewport()->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  addFolder_ = new QPushButton(QStringLiteral("Add Folder…"), this);
  starter_ = new QPushButton(QStringLiteral("Create a Starter Folder…"), this);
  connect(addFolder_, &QPushButton::clicked, this, [this] { state_.addPromptsFolders(); });
  connect(starter_, &QPushButton::clicked, this, [this] { state_.createStarterPromptsFolder(); });
  buttons->addWidget(addFolder_);
  buttons->addWidget(starter_);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addWidget(settings_style::secondaryText(qText(PromptsSection::help()), settings_style::captionFont(), this));
  column->addWidget(settings_style::secondaryText(qText(PromptsSection::placeholders), settings_style::captionFont(),
                                                  this));
  // Only a request: drawing inside the callback would clear the list under a row whose remove
  // button is still handling its click.
  changes_ = store_.onWillChange([this] { redraw_.request(); });
  render();
}

void PromptsTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Folders are not watched: coming into view shows what they hold now.
  store_.rescan();
}

bool PromptsTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) fitEmptyRow();
  return QWidget::eventFilter(watched, event);
}

// Item 0 is the empty line whenever emptyRow_ is set. Its text wraps, so a narrower list needs a
// taller item.
void PromptsTab::fitEmptyRow() {
  if (!emptyRow_ || list_->count() == 0) return;
  const int width = list_->viewport()->width();
  list_->item(0)->setSizeHint(QSize(width, emptyRow_->heightForWidth(width)));
}

void PromptsTab::moveFolders(std::vector<std::size_t> sources, std::size_t destination) {
  std::vector<PromptsFolder> folders = store_.folders();
  // As a set, repeated or unsorted sources do no harm; the moved folders keep their order in the
  // list.
  std::set<std::size_t> moving(sources.begin(), sources.end());
  std::vector<PromptsFolder> moved;
  std::vector<PromptsFolder> rest;
  std::size_t insertAt = 0;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (moving.contains(i)) {
      moved.push_back(folders[i]);
    } else {
      // Counts the staying folders before the destination, since the index shifts once the moved
      // ones are taken out. With A, B, C, source 0 and destination 3, B and C count, so A goes in
      // at 2 and the order is B, C, A. Inserting at 3 would run past the end of the two that stay.
      if (i < destination) ++insertAt;
      rest.push_back(folders[i]);
    }
  }
  // No source that matches a folder means nothing to save.
  if (moved.empty()) return;
  rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insertAt), moved.begin(), moved.end());
  store_.setFolders(std::move(rest));
}

void PromptsTab::render() {
  QSignalBlocker block(list_->model());
  list_->clear();
  rows_.clear();
  emptyRow_ = nullptr;
  if (store_.folders().empty()) {
    // Inset from the list's frame like the other boxes' empty lines, and
    // drawn in the secondary colour of whatever palette the list has now.
    auto* item = new QListWidgetItem(list_);
    item->setFlags(Qt::ItemIsEnabled);
    emptyRow_ = placeholderRow(qText(PromptsSection::noFolders), list_);
    list_->setItemWidget(item, emptyRow_);
    fitEmptyRow();
    return;
  }
  for (const PromptsFolder& folder : store_.folders()) {
    std::optional<PromptsFolderResult> result;
    // A folder without a result yet keeps the optional empty, which the row shows as being
    // scanned.
    if (auto found = store_.results().find(folder.id); found != store_.results().end()) result = found->second;
    // Copied for the callbacks, which run long after this loop's reference; an id also still fits
    // after a reorder, where an index would not.
    const Uuid id = folder.id;
    auto* row = new PromptsFolderRow(
        result, [this, id] { store_.removeFolder(id); }, [this, id] { state_.reselectPromptsFolder(id); }, list_);
    auto* item = new QListWidgetItem(list_);
    // Without the drop flag a row can't be dropped onto another, only between rows.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    item->setSizeHint(row->sizeHint());
    list_->setItemWidget(item, row);
    rows_.push_back(row);
  }
  list_->setCurrentRow(-1);
}

}  // namespace wf
