// Remaps Caps Lock in a process of its own and keeps it so until SIGINT,
// SIGTERM or end of input, then restores it: "remapped" once in force,
// "restored" at the end. Killed outright (SIGKILL, as a crash), it leaves
// the saved key behind for the next start.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

#include "app/core/termination_signals.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/xkb_caps_lock_key_access.h"
#include "platform/linux/x11_rules/xkb_caps_lock_remap.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  wf::TerminationSignals terminationSignals;
  auto connection = wf::X11Connection::open();
  if (!connection) {
    std::printf("failed %s\n", connection.error().description().c_str());
    return 2;
  }
  wf::XkbCapsLockKeyAccess access(**connection);
  wf::XkbCapsLockRemap remap(&access,
                             wf::SavedCapsLockKeys(wf::XkbCapsLockRemap::folderFromEnvironment("/tmp"),
                                                   wf::ProcessIdentity::current()),
                             (*connection)->displayName());
  if (auto applied = remap.apply(); !applied) {
    std::printf("failed %s\n", applied.error().description().c_str());
    return 1;
  }
  std::printf("remapped\n");
  std::fflush(stdout);
  QSocketNotifier signalled(terminationSignals.fd(), QSocketNotifier::Read);
  QObject::connect(&signalled, &QSocketNotifier::activated, [&] {
    terminationSignals.takeCaught();
    app.quit();
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) app.quit();
  });
  app.exec();
  if (auto restored = remap.restore(); !restored) {
    std::printf("failed %s\n", restored.error().description().c_str());
    return 1;
  }
  std::printf("restored\n");
  std::fflush(stdout);
  return 0;
}
