#pragma once
// The Menu section: the menu's sections in their stored order, each with
// a switch that shows or hides it and one that collapses it by default,
// dragged to reorder; the meetings-first option; and the restore of the
// default layout behind a confirmation. It keeps no layout of its own:
// every change goes to the menu's layout store, which saves it at once.
//
// Main thread only.
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <set>

#include "app/menu/menu_section_store.h"
#include "app/settings/ui/next_turn_refresh.h"

namespace wf {

class MenuTab final : public QWidget {
 public:
  explicit MenuTab(MenuSectionStore& store, QWidget* parent = nullptr);

  QListWidget& list() { return *list_; }
  // The two switches of the row at `row`.
  QCheckBox& visibleSwitch(int row);
  QCheckBox& collapsedSwitch(int row);
  QCheckBox& meetingsFirstSwitch() { return *meetingsFirst_; }
  QPushButton& restoreButton() { return *restore_; }
  // The open restore confirmation; null while closed.
  QMessageBox* restoreConfirmation() const { return confirmation_; }

  // What dragging rows does: the rows at `sources` go before the row that
  // stood at `destination`.
  void moveRows(const std::set<std::size_t>& sources, std::size_t destination);
  // Every section back to its default place, visibility and collapse.
  void restoreDefaultLayout();

 private:
  void rebuild();
  void confirmRestore();

  MenuSectionStore& store_;
  QListWidget* list_;
  QCheckBox* meetingsFirst_;
  QPushButton* restore_;
  QPointer<QMessageBox> confirmation_;
  std::vector<std::pair<QCheckBox*, QCheckBox*>> switches_;
  NextTurnRefresh later_;
  Subscription change_;
};

}  // namespace wf
