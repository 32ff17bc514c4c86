#pragma once
// The menu window's content: the header with Caret and the on/off switch,
// the row that asks for the Accessibility permission while it is missing,
// the sections in a scrolling part capped to the screen, and the footer
// with Settings, Update and Quit. Everything it shows is drawn again from
// AppState and its stores whenever they change (and every 30 s, so the
// meetings' countdowns stay current); it keeps nothing of its own beyond the
// "Copied" mark of a notebook row. Everything it does is a call on AppState,
// a store, or the menu's actions.
//
// Main thread only.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/app_state.h"
#include "app/menu/copied_mark.h"
#include "app/menu/menu_actions.h"
#include "app/menu/ui/menu_header.h"
#include "app/menu/ui/menu_row.h"
#include "app/menu/ui/menu_sections_view.h"
#include "app/menu/update_status.h"
#include "platform/software_update.h"

namespace wf {

class MenuBarView final : public QWidget {
 public:
  static constexpr int width = 320;
  // Around everything the window shows.
  static constexpr int margin = 6;
  static constexpr double meetingsRefreshInterval = 30;

  struct Services {
    AppState& state;
    MenuActions& actions;
    UpdateStatus& updateStatus;
    // None where no updater runs: the Update button is disabled.
    SoftwareUpdater* updater = nullptr;
    MainQueue& mainQueue;
    const Clock& clock;
    TimeZone timeZone = TimeZone::current();
    Locale locale = Locale::current();
    // The height the screen offers the menu; none without a screen.
    std::function<std::optional<double>()> availableHeight;
    // Ends the application (after the key interceptor has stopped).
    std::function<void()> quit;
  };

  explicit MenuBarView(Services services, QWidget* parent = nullptr);

  // The window was shown: fetches the meetings and the noted meetings
  // again and rescans the prompt folders.
  void refreshOnAppear();
  // Draws everything again from the current state, now.
  void render();

  MenuHeader& header() { return *header_; }
  // Null while the permission is granted.
  MenuRow* accessibilityRow() { return accessibilityRow_->isHidden() ? nullptr : accessibilityRow_; }
  MenuSectionsView& sections() { return *sections_; }
  MenuRow& settingsButton() { return *settings_; }
  MenuRow& updateButton() { return *update_; }
  MenuRow& quitButton() { return *quit_; }
  bool showsUpdateDot() const;
  const CopiedMark& copiedMark() const { return copiedMark_; }

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void scheduleRender();
  void activate(const MenuLine& line);
  void openRequestedNotebook();
  MenuRow* footerButton(const char* symbol, const QString& title, std::function<void()> action);

  Services services_;
  CopiedMark copiedMark_;
  MenuHeader* header_;
  MenuRow* accessibilityRow_;
  MenuSectionsView* sections_;
  MenuRow* settings_;
  MenuRow* update_;
  MenuRow* quit_;
  QWidget* updateDot_ = nullptr;
  QColor background_;
  std::vector<QWidget*> separators_;
  std::vector<Subscription> subscriptions_;
  RepeatingTimer meetingsTimer_;
  bool renderScheduled_ = false;
  bool seenNotebookRequest_ = false;
};

}  // namespace wf
