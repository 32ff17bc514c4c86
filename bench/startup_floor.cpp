// The floor the start-up benchmark holds wrenfold against: the least a Qt
// Widgets program with a tray icon does. It shows a QSystemTrayIcon and
// answers on a Unix socket (the path in its one argument) from its event
// loop, as wrenfold answers a second launch: it reads the request to its
// end and writes "ok\n".
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QApplication application(argc, argv);

  QPixmap picture(22, 22);
  picture.fill(Qt::darkCyan);
  QSystemTrayIcon icon{QIcon(picture)};
  icon.show();

  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, argv[1], sizeof(address.sun_path) - 1);
  ::unlink(argv[1]);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 4) != 0)
    return 1;
  QSocketNotifier notifier(listener, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [listener] {
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    char buffer[4096];
    while (::read(connection, buffer, sizeof(buffer)) > 0) {
    }
    [[maybe_unused]] const auto written = ::write(connection, "ok\n", 3);
    ::close(connection);
  });

  const int status = QApplication::exec();
  ::unlink(argv[1]);
  return status;
}
