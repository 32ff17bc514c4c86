#pragma once
// The tray icon: Caret's face (with the minutes to the next meeting when
// Caret shows them), drawn again whenever Caret's state model publishes,
// whenever the system's colours change and whenever the tray gives the icon
// a slot of another size. Clicking it runs `onActivated` (the composition
// root opens the menu window).
//
// The face and the minutes side by side make a wide picture; where the
// tray's slot is square (X11's XEmbed trays) or unknown, the icon shows
// the square picture drawn for that size instead (see TraySlot), and its
// tooltip names the meeting with the minutes either way.
//
// A session without a system tray is said once on the diagnostic sink; the
// icon still asks to be shown, so it appears when a tray starts later.
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <optional>

#include "app/caret/caret_state_model.h"
#include "app/menu/tray_slot.h"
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

  // The slot the tray gives the icon; none while the tray says nothing.
  std::optional<TraySlot> slot() const;
  // Whether the icon now shows the wide picture.
  bool showsWidePicture() const { return showsWide_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleRefresh();

  CaretStateModel& caret_;
  std::function<void()> onActivated_;
  QSystemTrayIcon icon_;
  Subscription caretChange_;
  bool refreshScheduled_ = false;
  bool showsWide_ = false;
};

}  // namespace wf
