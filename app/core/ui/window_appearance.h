#pragma once
// Light or dark for every window of ours, as the appearance setting says.
// Qt 6.4 has no colour-scheme switch, so each window gets a palette of our
// own (app_palette.h) as it is made, and every open window is recoloured
// when the setting, the caret colours or the system's colours change. For
// "system" the platform theme's palette is the hint: a dark window colour
// there means dark, anything else (or no theme) light.
//
// The application's own palette stays the system's, so whatever draws on
// the desktop's colours (the tray icon) keeps reading them.
//
// Main thread only.
#include <QObject>
#include <QPalette>

#include "app/caret/app_appearance.h"
#include "platform/base/published.h"

namespace wf {

class AppState;

class WindowAppearance final : public QObject {
 public:
  explicit WindowAppearance(AppState& state, QObject* parent = nullptr);
  ~WindowAppearance() override;

  // The scheme windows are drawn in now.
  ColourScheme scheme() const;
  // The palette windows get now.
  QPalette palette() const;

  // Whether the system's own colours are dark.
  static bool systemIsDark();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleUpdate();
  void applyToOpenWindows();

  AppState& state_;
  QPalette applied_;
  Subscription stateChange_;
  bool updateScheduled_ = false;
};

}  // namespace wf
