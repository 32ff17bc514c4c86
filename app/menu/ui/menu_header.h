#pragma once
// The top of the menu: Caret's face (by Caret's state, redrawn as it
// changes), "Wrenfold" with the Vetch key's badge, and the switch that
// turns the Vetch key on and off. The switch shows what it is told; a flip
// only asks `toggle`, whatever the switch shows.
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "app/caret/app_appearance.h"
#include "app/caret/caret_state_model.h"
#include "app/caret/theme.h"
#include "app/menu/ui/key_cap.h"
#include "platform/base/published.h"

namespace wf {

// A switch-style toggle: a rounded track, tinted when on, with a knob.
class MenuSwitch final : public QAbstractButton {
 public:
  explicit MenuSwitch(std::function<void()> flip, QWidget* parent = nullptr);
  void setTint(const QColor& tint);
  QSize sizeHint() const override { return {32, 18}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}

 private:
  QColor tint_;
};

class MenuHeader final : public QWidget {
 public:
  MenuHeader(CaretStateModel& caret, QString modifiers, std::function<void()> toggle, QWidget* parent = nullptr);

  void setTheme(const Theme& theme, ColourScheme scheme);
  void setEnabledState(bool enabled);

  const QLabel& avatar() const { return *avatar_; }
  MenuSwitch& enabledSwitch() { return *switch_; }

 private:
  void showFace(CaretState state);

  CaretStateModel& caret_;
  QLabel* avatar_;
  QLabel* name_;
  KeyBadge* badge_;
  QLabel* enabledLabel_;
  MenuSwitch* switch_;
  Subscription caretState_;
};

}  // namespace wf
