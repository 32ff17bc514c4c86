#pragma once
// A view's redraw after the stores it shows announce a change: the stores
// announce before they change, so the redraw waits for the loop's next
// turn, and any number of announcements before then make one redraw.
#include <QObject>
#include <functional>

namespace wf {

class NextTurnRedraw {
 public:
  // `owner` is the view; a redraw pending when it goes is dropped.
  NextTurnRedraw(QObject* owner, std::function<void()> redraw) : owner_(owner), redraw_(std::move(redraw)) {}

  void schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        owner_,
        [this] {
          scheduled_ = false;
          redraw_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* owner_;
  std::function<void()> redraw_;
  bool scheduled_ = false;
};

}  // namespace wf
