#pragma once
// The Formats section: the date and time patterns of the insert-date and
// insert-time shortcuts, each with the example it gives now (redrawn with
// every keystroke, not ticking by itself), and the reference of pattern
// letters. Each keystroke stores the pattern.
//
// Main thread only.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "app/settings/ui/next_turn_refresh.h"
#include "app/settings/ui/wrapping_label.h"
#include "platform/base/published.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"

namespace wf {

class AppState;

class FormatsTab final : public QWidget {
 public:
  struct Services {
    AppState& state;
    const Clock& clock;
    TimeZone timeZone = TimeZone::current();
  };

  explicit FormatsTab(Services services, QWidget* parent = nullptr);

  QLineEdit& dateField() { return *dateField_; }
  QLineEdit& timeField() { return *timeField_; }
  // The examples, each whole on as many lines as it takes.
  WrappingLabel& dateExample() { return *dateExample_; }
  WrappingLabel& timeExample() { return *timeExample_; }
  // The reference's tokens, in order.
  const std::vector<QLabel*>& hintTokens() const { return hintTokens_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  Services services_;
  QLineEdit* dateField_;
  QLineEdit* timeField_;
  WrappingLabel* dateExample_;
  WrappingLabel* timeExample_;
  std::vector<QLabel*> hintTokens_;
  NextTurnRefresh later_;
  Subscription change_;
};

}  // namespace wf
