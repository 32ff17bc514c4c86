#pragma once
// The Shortcuts section of the settings window: every shortcut of
// AppState.shortcuts, one group per category (never dictation), each row a
// ShortcutRow; adds snippets, key combos and automations on the lowest free
// Vetch key, and deletes rows (the minus button of the three editable
// categories, or Delete on a row of any category). It keeps no state: every
// change goes into AppState.shortcuts, which saves the list at once.
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/core/app_state.h"
#include "app/settings/ui/next_turn_refresh.h"
#include "app/settings/ui/shortcut_row.h"

namespace wf {

class ShortcutsTab final : public QWidget {
 public:
  struct Services {
    const Clock& clock;
    TimeZone timeZone = TimeZone::current();
    // Makes the banner shown while the keyboard permission is missing;
    // nothing is shown without one.
    std::function<QWidget*(QWidget* parent)> makeAccessibilityBanner = nullptr;
  };

  ShortcutsTab(AppState& state, Services services, QWidget* parent = nullptr);

  // The three add buttons; each does nothing when no key is free.
  void addSnippet();
  void addKeyCombo();
  void addAppleShortcut();
  // Removes the shortcut at a list position.
  void deleteRow(std::size_t position);
  // The list's delete action: positions within one category's rows, as
  // drawn last; removed from the highest list position down, each removal
  // saved on its own.
  void deleteShortcuts(ShortcutCategory category, const std::vector<std::size_t>& offsets);

  // What is drawn now (redrawn on the next turn of the loop after a change).
  const std::vector<ShortcutRow*>& rows() const { return rows_; }
  std::vector<ShortcutCategory> shownCategories() const;
  QPushButton& addSnippetButton() const { return *addSnippet_; }
  QPushButton& addKeyComboButton() const { return *addKeyCombo_; }
  QPushButton& addAppleShortcutButton() const { return *addAppleShortcut_; }
  // The minus button of the row at a list position; null when it has none.
  QAbstractButton* deleteButton(std::size_t position) const;
  QWidget* accessibilityBanner() const { return banner_; }
  QScrollArea& scrollArea() const { return *scroll_; }

 private:
  struct Shape {
    std::vector<std::pair<std::size_t, ShortcutAction::Kind>> rows;
    bool bannerShown = false;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  Shape currentShape() const;
  void render();
  void rebuild();
  void add(Shortcut (*make)(std::uint16_t));
  // The automations folder as the texts name it.
  std::string automationsFolderShown() const;

  AppState& state_;
  Services services_;
  QScrollArea* scroll_ = nullptr;
  QWidget* list_ = nullptr;
  QWidget* banner_ = nullptr;
  QPushButton* addSnippet_ = nullptr;
  QPushButton* addKeyCombo_ = nullptr;
  QPushButton* addAppleShortcut_ = nullptr;
  std::vector<ShortcutRow*> rows_;
  std::vector<std::pair<std::size_t, QAbstractButton*>> deleteButtons_;
  std::vector<ShortcutCategory> shown_;
  // The shortcut an add button made, shown once the list is made again.
  std::optional<Uuid> justAdded_;
  std::optional<Shape> drawn_;
  // The section rows as drawn last, for the delete action.
  std::vector<std::pair<ShortcutCategory, std::vector<std::size_t>>> sectionRows_;
  NextTurnRefresh redraw_{*this, [this] { render(); }};
  Subscription changes_;
};

}  // namespace wf
