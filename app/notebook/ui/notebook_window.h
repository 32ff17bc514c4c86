#pragma once
// The notebook window: a sidebar of days, a search field, the entries
// grouped by day, a field for a new note, the "Today" switch, the sort order
// and the pin toggle. It keeps only what the user typed and chose
// (NotebookViewState) and shows the store: every change goes through the
// store, and every change of the store, from anywhere, is shown on the next
// turn with the window's choices still applied. A change the store refuses
// (the notebook file could not be written) is undone there and said in a
// line over the list.
//
// Main thread only.
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/caret/theme.h"
#include "app/notebook/notebook_index.h"
#include "app/notebook/notebook_store.h"
#include "app/notebook/notebook_view_state.h"
#include "app/notebook/ui/notebook_day_delegate.h"
#include "app/notebook/ui/notebook_day_list_model.h"
#include "app/notebook/ui/notebook_entry_delegate.h"
#include "app/notebook/ui/notebook_entry_list_view.h"
#include "app/notebook/ui/notebook_list_model.h"
#include "app/notebook/ui/today_button.h"
#include "platform/base/lifetime.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "platform/main_queue.h"
#include "platform/pasteboard.h"
#include "platform/serial_queue.h"
#include "platform/workspace.h"

namespace wf {

class NotebookWindow final : public QWidget {
 public:
  struct Services {
    NotebookStore& store;
    // The copy button's clipboard.
    Pasteboard& pasteboard;
    // Opens a note's web address.
    Workspace& workspace;
    MainQueue& mainQueue;
    // Folds the notebook's search texts while the window opens.
    BackgroundQueues& background;
    // Today's day key.
    const Clock& clock;
    // The caret colours in force.
    std::function<Theme()> theme;
    // The rows' times.
    TimeZone timeZone = TimeZone::current();
    Locale locale = Locale::current();
  };

  static constexpr int minimumWidth = 700;
  static constexpr int minimumHeight = 450;
  static constexpr int sidebarWidth = 180;
  static constexpr int sortPickerWidth = 200;

  explicit NotebookWindow(Services services, QWidget* parent = nullptr);
  ~NotebookWindow() override;

  const NotebookViewState& state() const { return state_; }

  // The parts, for tests and the gallery.
  QLineEdit& searchField() { return searchField_; }
  QLineEdit& newNoteField() { return newNoteField_; }
  QPushButton& addButton() { return addButton_; }
  TodayButton& todayButton() { return todayButton_; }
  QToolButton& sortButton(NotebookSortOrder order);
  QToolButton& pinButton() { return pinButton_; }
  QListView& sidebar() { return sidebar_; }
  NotebookDayListModel& sidebarModel() { return dayModel_; }
  NotebookEntryListView& entryList() { return entryList_; }
  NotebookListModel& entryModel() { return listModel_; }
  NotebookEntryDelegate& entryDelegate() { return entryDelegate_; }
  // The line that says what the store refused; hidden when all went well.
  QLabel& problemLine() { return problem_; }

  // Recomputes what the window lists now (a change of the store does it on
  // the next turn).
  void refresh();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::string todayKey() const;
  void scheduleRefresh();
  void queueScrollToTarget();
  void addNote();
  void activatePart(int row, NotebookEntryDelegate::Part part);
  void report(const NotebookStore::SaveResult& result, const QString& what);
  void syncControls();
  void applyColours();

  Services services_;
  NotebookViewState state_;
  // Made afresh after every change of the notebook; it finds the store's
  // folded search texts when a search first needs them.
  NotebookIndex index_;
  // The store's days, newest first, as of the index.
  std::vector<std::string> dayKeys_;
  bool indexStale_ = true;
  bool refreshQueued_ = false;
  std::string shownTodayKey_;

  NotebookDayListModel dayModel_;
  NotebookDayDelegate dayDelegate_;
  NotebookListModel listModel_;
  NotebookEntryDelegate entryDelegate_;

  QLineEdit searchField_;
  TodayButton todayButton_;
  QToolButton newestButton_;
  QToolButton oldestButton_;
  QButtonGroup sortGroup_;
  QToolButton pinButton_;
  QListView sidebar_;
  QLineEdit newNoteField_;
  QPushButton addButton_;
  QLabel problem_;
  NotebookEntryListView entryList_;

  Subscription storeChanges_;
  Lifetime lifetime_;
};

}  // namespace wf
