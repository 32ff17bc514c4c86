#pragma once
// The notebook window's sidebar: one row per listed day, newest first, with
// its title, its key and the number of its entries that pass the search.
#include <QAbstractListModel>
#include <string>
#include <vector>

#include "app/notebook/notebook_listing.h"
#include "app/notebook/notebook_store.h"

namespace wf {

class NotebookDayListModel final : public QAbstractListModel {
 public:
  // Qt::DisplayRole is what a line shows of the day's title (lineText),
  // and shownDayKeyRole what it shows of the key; dayKeyRole is the key.
  static constexpr int dayKeyRole = Qt::UserRole + 1;
  static constexpr int countRole = Qt::UserRole + 2;
  static constexpr int isTodayRole = Qt::UserRole + 3;
  static constexpr int shownDayKeyRole = Qt::UserRole + 4;

  explicit NotebookDayListModel(const NotebookStore& store, QObject* parent = nullptr);

  void setDays(std::vector<NotebookListing::SidebarDay> days, std::string todayKey);
  const std::vector<NotebookListing::SidebarDay>& days() const { return days_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const NotebookStore& store_;
  std::vector<NotebookListing::SidebarDay> days_;
  std::string todayKey_;
};

}  // namespace wf
