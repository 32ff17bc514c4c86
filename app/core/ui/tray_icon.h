#pragma once
// The tray icon: Caret's face (with the minutes to the next meeting when
// Caret shows them), drawn again whenever Caret's state model publishes and
// whenever the system's colours change. Clicking it runs `onActivated`
// (the composition root opens the menu window).
//
// A session without a system tray is said once on the diagnostic sink; the
// icon still asks to be shown, so it appears when a tray starts later.
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

#include "app/caret/caret_state_model.h"
#include "platform/base/published.h"

namespace wf {

class TrayIcon final : public QObject {
 public:
  TrayIcon(CaretStateModel& caret, std::function<void()> onActivated, QObject* parent = nullptr);
  ~TrayIcon() override;

  // Shows the icon. Returns whether a system tray was there to show it in.
  bool show();
  bool isSystemTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }
  const QSystemTrayIcon& icon() const { return icon_; }

  // Draws the icon again from Caret's current face and text.
  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleRefresh();

  CaretStateModel& caret_;
  std::function<void()> onActivated_;
  QSystemTrayIcon icon_;
  Subscription caretChange_;
  bool refreshScheduled_ = false;
};

}  // namespace wf
