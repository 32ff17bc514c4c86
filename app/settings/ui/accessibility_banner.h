#pragma once
// The warning strip shown while the application may not read the keys: the
// warning symbol, "Wrenfold needs Accessibility access to intercept
// keyboard events." and "Open Settings…", which asks for the permission.
// Whoever shows it decides when.
//
// Main thread only.
#include <QPushButton>
#include <QWidget>

namespace wf {

class AppState;

class AccessibilityBanner final : public QWidget {
 public:
  explicit AccessibilityBanner(AppState& state, QWidget* parent = nullptr);

  QPushButton& openSettingsButton() { return *button_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPushButton* button_;
};

}  // namespace wf
