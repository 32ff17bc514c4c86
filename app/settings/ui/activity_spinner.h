#pragma once
// A small spinning progress indicator: spokes around a centre, the
// brightest one stepping round while the spinner is on screen. It turns on
// the main queue's repeating timer, and only while shown.
//
// Main thread only.
#include <QWidget>

#include "platform/main_queue.h"

namespace wf {

class ActivitySpinner final : public QWidget {
 public:
  static constexpr int side = 16;
  static constexpr int spokes = 8;
  // One step of the brightest spoke; a turn takes spokes × this.
  static constexpr double stepSeconds = 0.1;

  explicit ActivitySpinner(MainQueue& mainQueue, QWidget* parent = nullptr);

  // The spoke drawn brightest now, 0 to spokes - 1.
  int phase() const { return phase_; }
  bool isTurning() const { return timer_.isValid(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  MainQueue& mainQueue_;
  RepeatingTimer timer_;
  int phase_ = 0;
};

}  // namespace wf
