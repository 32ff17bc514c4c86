/*
 * Serves the listed days to the sidebar's view, one flat row per day. Rows change only through
 * setDays, which replaces them all; titles are not kept but asked of the store whenever a view
 * reads them, so the store must outlive the model.
 */
#include "app/notebook/ui/notebook_day_list_model.h"

#include "app/picker/ui/qt_text.h"
#include "platform/base/text.h"

namespace wf {

NotebookDayListModel::NotebookDayListModel(const NotebookStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

void NotebookDayListModel::setDays(std::vector<NotebookListing::SidebarDay> days, std::string todayKey) {
  // A reset makes views drop their selection and current row, so an unchanged list must not cause
  // one.
  if (days == days_ && todayKey == todayKey_) return;
  beginResetModel();
  days_ = std::move(days);
  todayKey_ = std::move(todayKey);
  endResetModel();
}

int NotebookDayListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

QVariant NotebookDayListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& day = days_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return qtString(lineText(store_.dayTitle(day.key)));
    case dayKeyRole: return QString::fromStdString(day.key);
    case shownDayKeyRole: return qtString(lineText(day.key));
    case countRole: return QVariant::fromValue(static_cast<qulonglong>(day.count));
    case isTodayRole: return day.key == todayKey_;
    default: return {};
  }
}

}  // namespace wf
