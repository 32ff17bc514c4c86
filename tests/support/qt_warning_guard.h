#pragma once
// For tests of Qt views: every Qt warning (or worse) that a test did not
// expect fails it. Make one guard per test; expect() names the messages the
// test provokes on purpose. What the offscreen platform says it cannot do
// (raise a window, pass size hints to a window manager) is no fault of the
// code under test and passes.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace wf::test {

class QtWarningGuard {
 public:
  QtWarningGuard() : previous_(qInstallMessageHandler(&QtWarningGuard::handle)) { current() = this; }
  ~QtWarningGuard() {
    qInstallMessageHandler(previous_);
    current() = nullptr;
    for (const QString& warning : unexpected_) ADD_FAILURE() << "Unexpected Qt warning: " << warning.toStdString();
  }
  QtWarningGuard(const QtWarningGuard&) = delete;
  QtWarningGuard& operator=(const QtWarningGuard&) = delete;

  // Messages containing `part` are allowed.
  void expect(const QString& part) { expected_.push_back(part); }

 private:
  static QtWarningGuard*& current() {
    static QtWarningGuard* guard = nullptr;
    return guard;
  }
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    QtWarningGuard* guard = current();
    if (!guard || type == QtDebugMsg || type == QtInfoMsg) return;
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    for (const QString& part : guard->expected_)
      if (message.contains(part)) return;
    guard->unexpected_.push_back(message);
  }

  QtMessageHandler previous_;
  QStringList expected_;
  QStringList unexpected_;
};

}  // namespace wf::test
