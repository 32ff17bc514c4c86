#pragma once
// The menu window the tray icon opens: a frameless popup holding the menu,
// placed under the tray icon (above it when the tray sits at the bottom of
// the screen, at the top right of the pointer's screen when the tray
// reports no geometry), its sections capped to that screen's usable
// height. It closes on Escape and when it loses the keyboard (a click
// elsewhere). Shown, it registers itself with AppState as the menu panel,
// unless another window is registered, and unregisters as it goes.
//
// Closing only hides it: the window stays made and registered, so a double
// tap of the Vetch key can show it again after the user closed it. Closed
// by the user while visible, it tells the panel's focus-loss observers
// first, as the application core expects of a click elsewhere.
//
// Main thread only.
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/menu/menu_bar_panel.h"
#include "app/menu/ui/menu_bar_view.h"

namespace wf {

class MenuWindow final : public QWidget {
 public:
  struct Services {
    MenuBarView::Services view;
    // The tray icon's place on screen; none when the tray reports none.
    std::function<std::optional<QRect>()> trayGeometry;
  };

  explicit MenuWindow(Services services);
  ~MenuWindow() override;

  MenuBarView& view() { return *view_; }
  // What AppState holds once the window has shown.
  MenuBarPanel& panel();

  // Where the window goes for its current size.
  void place();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Panel;

  std::optional<double> availableHeight() const;

  std::function<std::optional<QRect>()> trayGeometry_;
  MenuBarView* view_;
  std::unique_ptr<Panel> panel_;
  AppState& state_;
  // The application's state as its last change was told; Qt closes its
  // popups before telling it.
  Qt::ApplicationState toldApplicationState_;
};

}  // namespace wf
