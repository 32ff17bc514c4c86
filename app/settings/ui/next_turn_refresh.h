#pragma once
// The stores announce a change before they make it, so a view redraws on
// the next turn of Qt's loop, once however many changes arrive meanwhile.
//
// Main thread only.
#include <QObject>
#include <functional>

namespace wf {

class NextTurnRefresh {
 public:
  NextTurnRefresh(QObject& owner, std::function<void()> refresh) : owner_(owner), refresh_(std::move(refresh)) {}

  void request() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        &owner_,
        [this] {
          scheduled_ = false;
          refresh_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject& owner_;
  std::function<void()> refresh_;
  bool scheduled_ = false;
};

}  // namespace wf
