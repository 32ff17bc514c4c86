#include "platform/linux/qt_main_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace wf {

namespace {
// Qt takes timer intervals as int milliseconds; a longer steady delay is
// waited for in steps of this size.
constexpr double steadyStepSeconds = 3600.0;
// The longest repeating interval Qt can take (int milliseconds).
constexpr double longestIntervalSeconds = 2'000'000.0;

int timerMilliseconds(double seconds, double cap) {
  if (!(seconds > 0)) return 0;
  // Rounded up, so a timer never fires before its deadline.
  return static_cast<int>(std::ceil(std::min(seconds, cap) * 1000.0));
}
}  // namespace

struct QtMainQueue::Deadline {
  bool wallClock = false;
  double at = 0;  // steady seconds, or seconds since the reference date
  std::shared_ptr<detail::CancelFlag> flag;
  std::function<void()> work;
};

QtMainQueue::QtMainQueue(const Clock& clock) : QtMainQueue(clock, Options{}) {}

QtMainQueue::QtMainQueue(const Clock& clock, Options options)
    : clock_(clock), options_(options), receiver_(std::make_unique<QObject>()) {
  if (auto* app = QCoreApplication::instance())
    QObject::connect(app, &QCoreApplication::aboutToQuit, receiver_.get(), [this] { close(); });
}

QtMainQueue::~QtMainQueue() {
  close();
  // Takes the pending timers and posted calls with it.
  receiver_.reset();
}

bool QtMainQueue::isMainThread() const { return QThread::currentThread() == receiver_->thread(); }

void QtMainQueue::async(std::function<void()> work) {
  // Queued even on the main thread: the work runs in a later turn.
  QMetaObject::invokeMethod(receiver_.get(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtMainQueue::arm(std::shared_ptr<Deadline> pending) {
  if (pending->flag->cancelled.load()) return;
  double now = pending->wallClock ? clock_.now().secondsSinceReferenceDate : clock_.steadySeconds();
  int ms = timerMilliseconds(pending->at - now,
                             pending->wallClock ? options_.wallRecheckSeconds : steadyStepSeconds);
  QTimer::singleShot(ms, Qt::PreciseTimer, receiver_.get(), [this, pending] {
    if (pending->flag->cancelled.load()) return;
    double now = pending->wallClock ? clock_.now().secondsSinceReferenceDate : clock_.steadySeconds();
    if (pending->at > now) {
      arm(pending);
      return;
    }
    auto work = std::move(pending->work);
    work();
  });
}

WorkItem QtMainQueue::asyncAfter(double seconds, std::function<void()> work) {
  auto flag = std::make_shared<detail::CancelFlag>();
  double delay = seconds > 0 ? seconds : 0;
  auto pending = std::make_shared<Deadline>(Deadline{false, clock_.steadySeconds() + delay, flag, std::move(work)});
  if (isMainThread()) {
    arm(std::move(pending));
  } else {
    // Qt timers belong to the receiver's thread.
    QMetaObject::invokeMethod(receiver_.get(), [this, pending] { arm(pending); }, Qt::QueuedConnection);
  }
  return WorkItem(flag);
}

WorkItem QtMainQueue::asyncAtWallTime(Date deadline, std::function<void()> work) {
  auto flag = std::make_shared<detail::CancelFlag>();
  auto pending = std::make_shared<Deadline>(Deadline{true, deadline.secondsSinceReferenceDate, flag, std::move(work)});
  if (isMainThread()) {
    arm(std::move(pending));
  } else {
    QMetaObject::invokeMethod(receiver_.get(), [this, pending] { arm(pending); }, Qt::QueuedConnection);
  }
  return WorkItem(flag);
}

RepeatingTimer QtMainQueue::scheduleRepeating(double intervalSeconds, std::function<void()> tick) {
  auto flag = std::make_shared<detail::CancelFlag>();
  auto* timer = new QTimer(receiver_.get());
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(std::max(1, timerMilliseconds(intervalSeconds, longestIntervalSeconds)));
  QObject::connect(timer, &QTimer::timeout, receiver_.get(), [flag, tick = std::move(tick)] {
    if (!flag->cancelled.load()) tick();
  });
  timer->start();
  QPointer<QTimer> guard(timer);
  return RepeatingTimer(flag, [guard] {
    if (guard) {
      guard->stop();
      // Not deleted at once: the timer may be inside its own tick.
      guard->deleteLater();
    }
  });
}

}  // namespace wf
