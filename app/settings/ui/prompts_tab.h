#pragma once
// The Prompts section: the prompt folders in the user's order with the
// outcome of each one's last scan, reordered by dragging, removed with
// their minus button, chosen again when they can no longer be opened, and
// the buttons that add folders and create a starter folder. Coming into
// view it rescans every folder. It keeps nothing of its own: the list and
// the results are the prompts store's, the panels are AppState's.
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "app/core/app_state.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "app/settings/ui/prompts_folder_row.h"

namespace wf {

class PromptsTab final : public QWidget {
 public:
  PromptsTab(AppState& state, QWidget* parent = nullptr);

  // A drag: the folders at `sources` go before the folder at `destination`
  // (the list's size puts them last); the new order is saved at once.
  void moveFolders(std::vector<std::size_t> sources, std::size_t destination);

  QListWidget& list() const { return *list_; }
  // The rows as drawn now; empty while the list shows its empty text.
  const std::vector<PromptsFolderRow*>& rows() const { return rows_; }
  // The one line of the empty list; null while there are folders.
  QWidget* emptyRow() const { return emptyRow_; }
  QPushButton& addFolderButton() const { return *addFolder_; }
  QPushButton& starterButton() const { return *starter_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();
  // The empty line as tall as its text needs at the list's width.
  void fitEmptyRow();

  AppState& state_;
  PromptsStore& store_;
  QListWidget* list_ = nullptr;
  QPushButton* addFolder_ = nullptr;
  QPushButton* starter_ = nullptr;
  std::vector<PromptsFolderRow*> rows_;
  QWidget* emptyRow_ = nullptr;
  NextTurnRefresh redraw_{*this, [this] { render(); }};
  Subscription changes_;
};

}  // namespace wf
