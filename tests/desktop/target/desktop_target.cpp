// The application that desktop tests type into: a window with a one-line
// field (focused at start) and a text area. Every line it prints starts
// with the CLOCK_MONOTONIC time in nanoseconds, so a test or benchmark on
// the same machine can time what happened:
//
//   <ns> ready <window id>
//   <ns> key press <key name> <X key code> <modifier names>   (and release)
//   <ns> text line <text>      the field's text after each change
//   <ns> text edit <text>      the text area's, newlines as \n
//   <ns> clipboard <text>      answer to "clipboard"
//   <ns> primary <text>        answer to "primary" (the primary selection)
//   <ns> selection <text>      answer to "selection" (what the text area has selected)
//   <ns> focus <line|edit|address>
//   <ns> done <command>        after each command below
//
// Commands on standard input, one per line:
//   focus line|edit, clear, set <text>, set-edit <text> (the text area's
//   text), select-all, copy <text> (the clipboard's owner becomes this
//   program, holding <text>), copy-primary <text> (the same for the primary
//   selection), clipboard, primary, selection, quit.
//
// --busy-paste <ms> keeps the event loop busy for that long when a paste
// key (Control-V, Shift-Insert) arrives, before the paste is made: a busy
// application that reads the clipboard late. --class <name> sets the
// window class (WM_CLASS). --rich lets the text area take formatted text
// (a paste of HTML shows as its text, not as markup). --address <text>
// makes it a browser's window: an address field above holding <text>,
// which Control-L focuses with its text selected and Escape leaves for the
// text area (the page).
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

long long nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void say(const QString& line) {
  std::printf("%lld %s\n", nowNs(), line.toUtf8().constData());
  std::fflush(stdout);
}

QString escaped(QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\\n")); }

QString modifierNames(Qt::KeyboardModifiers modifiers) {
  QStringList names;
  if (modifiers & Qt::ShiftModifier) names << QStringLiteral("shift");
  if (modifiers & Qt::ControlModifier) names << QStringLiteral("ctrl");
  if (modifiers & Qt::AltModifier) names << QStringLiteral("alt");
  if (modifiers & Qt::MetaModifier) names << QStringLiteral("meta");
  return names.join(QLatin1Char('+'));
}

// Reports keys before the widgets see them, and stalls on a paste key when
// asked to.
class KeyReporter : public QObject {
 public:
  explicit KeyReporter(int busyPasteMs) : busyPasteMs_(busyPasteMs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool press = event->type() == QEvent::KeyPress;
      QString name = key->text().isEmpty() || key->text().at(0).isSpace() || !key->text().at(0).isPrint()
                         ? QStringLiteral("0x%1").arg(key->key(), 0, 16)
                         : key->text();
      say(QStringLiteral("key %1 %2 %3 %4")
              .arg(press ? QStringLiteral("press") : QStringLiteral("release"), name)
              .arg(key->nativeScanCode())
              .arg(modifierNames(key->modifiers()))
              .trimmed());
      const bool paste = (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier)) ||
                         (key->key() == Qt::Key_Insert && (key->modifiers() & Qt::ShiftModifier));
      if (press && paste && busyPasteMs_ > 0) {
        say(QStringLiteral("busy %1").arg(busyPasteMs_));
        std::this_thread::sleep_for(std::chrono::milliseconds(busyPasteMs_));
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int busyPasteMs_;
};

// Escape in the address field gives the focus back to the page.
class EscapeLeaves : public QObject {
 public:
  EscapeLeaves(QWidget* page, QObject* parent) : QObject(parent), page_(page) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      page_->setFocus(Qt::OtherFocusReason);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* page_;
};

}  // namespace

int main(int argc, char** argv) {
  int busyPasteMs = 0;
  bool rich = false;
  QString windowClass = QStringLiteral("wrenfold-desktop-target");
  QString address;
  bool browser = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--rich") rich = true;
    else if (i + 1 == argc) break;
    else if (std::string(argv[i]) == "--busy-paste") busyPasteMs = std::atoi(argv[++i]);
    else if (std::string(argv[i]) == "--class") windowClass = QString::fromUtf8(argv[++i]);
    else if (std::string(argv[i]) == "--address") {
      browser = true;
      address = QString::fromUtf8(argv[++i]);
    }
  }
  // Qt names the window class after the program.
  QApplication::setApplicationName(windowClass);
  QByteArray argv0 = windowClass.toUtf8();
  char* qtArgv[] = {argv0.data(), nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Wrenfold desktop target"));
  auto* layout = new QVBoxLayout(&window);
  QLineEdit* addressField = nullptr;
  if (browser) {
    addressField = new QLineEdit(address);
    layout->addWidget(addressField);
  }
  auto* line = new QLineEdit;
  auto* edit = new QTextEdit;
  edit->setAcceptRichText(rich);
  layout->addWidget(line);
  layout->addWidget(edit);
  window.resize(480, 240);

  KeyReporter reporter(busyPasteMs);
  line->installEventFilter(&reporter);
  edit->installEventFilter(&reporter);
  if (addressField) {
    // Filters run newest first: the key is reported before Escape leaves.
    addressField->installEventFilter(new EscapeLeaves(edit, addressField));
    addressField->installEventFilter(&reporter);
    auto* focusAddress = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), &window);
    QObject::connect(focusAddress, &QShortcut::activated, [addressField] {
      addressField->setFocus(Qt::ShortcutFocusReason);
      addressField->selectAll();
    });
  }
  QObject::connect(line, &QLineEdit::textChanged, [](const QString& text) { say(QStringLiteral("text line ") + text); });
  QObject::connect(edit, &QTextEdit::textChanged,
                   [edit] { say(QStringLiteral("text edit ") + escaped(edit->toPlainText())); });
  QObject::connect(&app, &QApplication::focusChanged, [line, edit, addressField](QWidget*, QWidget* now) {
    if (now == line) say(QStringLiteral("focus line"));
    if (now == edit) say(QStringLiteral("focus edit"));
    if (now && now == addressField) say(QStringLiteral("focus address"));
  });

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      input.setEnabled(false);
      app.quit();
      return;
    }
    pending.append(buffer, std::size_t(n));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      QString command = QString::fromUtf8(pending.substr(0, end));
      pending.erase(0, end + 1);
      const QString argument = command.section(QLatin1Char(' '), 1);
      const QString verb = command.section(QLatin1Char(' '), 0, 0);
      if (verb == QLatin1String("focus")) {
        window.activateWindow();
        (argument == QLatin1String("edit") ? static_cast<QWidget*>(edit) : line)->setFocus();
      } else if (verb == QLatin1String("clear")) {
        line->clear();
        edit->clear();
      } else if (verb == QLatin1String("set")) {
        line->setText(argument);
      } else if (verb == QLatin1String("set-edit")) {
        edit->setPlainText(argument);
      } else if (verb == QLatin1String("select-all")) {
        line->selectAll();
        edit->selectAll();
      } else if (verb == QLatin1String("copy")) {
        QGuiApplication::clipboard()->setText(argument);
      } else if (verb == QLatin1String("copy-primary")) {
        QGuiApplication::clipboard()->setText(argument, QClipboard::Selection);
      } else if (verb == QLatin1String("clipboard")) {
        say(QStringLiteral("clipboard ") + escaped(QGuiApplication::clipboard()->text()));
      } else if (verb == QLatin1String("primary")) {
        say(QStringLiteral("primary ") + escaped(QGuiApplication::clipboard()->text(QClipboard::Selection)));
      } else if (verb == QLatin1String("selection")) {
        say(QStringLiteral("selection ") + escaped(edit->textCursor().selectedText()));
      } else if (verb == QLatin1String("quit")) {
        app.quit();
      }
      say(QStringLiteral("done ") + command);
    }
  });

  window.show();
  line->setFocus();
  say(QStringLiteral("ready %1").arg(window.winId()));
  return app.exec();
}
