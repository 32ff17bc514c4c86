#include "platform/linux/qt_workspace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include "platform/base/program_path.h"
#include "platform/linux/accessibility_help.h"
#include "platform/linux/x11_rules/scheme_handlers.h"

namespace wf {

namespace {

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const auto& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

bool desktopHasHandler(const std::string& mimeType) {
  return SchemeHandlers(SchemeHandlers::placesFromEnvironment()).hasHandlerForType(mimeType);
}

QUrl addressUrl(std::string_view address) {
  return QUrl(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
}

std::string schemeType(const QUrl& url) { return "x-scheme-handler/" + url.scheme().toLower().toStdString(); }

// Pages a browser shows: the desktop's opener falls back on a browser it
// knows by name when no application is registered for them.
bool isBrowserPage(const std::string& scheme) { return scheme == "file" || scheme == "http" || scheme == "https"; }

// Tells `completion` in a later turn of the main thread.
void tellLater(Workspace::OpenCompletion completion, bool opened) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [completion = std::move(completion), opened] { completion(opened); },
      Qt::QueuedConnection);
}

}  // namespace

QtWorkspace::QtWorkspace() : QtWorkspace(&wf::showAccessibilityHelp) {}

QtWorkspace::QtWorkspace(std::function<void()> showAccessibilityHelp, StartProgram startProgram,
                         HasHandler hasHandler, RunOpener runOpener)
    : showAccessibilityHelp_(std::move(showAccessibilityHelp)),
      startProgram_(startProgram ? std::move(startProgram) : StartProgram(&startDetached)),
      hasHandler_(hasHandler ? std::move(hasHandler) : HasHandler(&desktopHasHandler)),
      runOpener_(runOpener ? std::move(runOpener) : [this](const std::string& address, OpenCompletion completion) {
        runDesktopOpener(address, std::move(completion));
      }) {}

std::optional<bool> QtWorkspace::openWithoutOpener(std::string_view address) {
  if (isAccessibilitySettingsAddress(address)) {
    showAccessibilityHelp_();
    return true;
  }
  const QUrl url = addressUrl(address);
  // A relative reference has no scheme, so no handler could take it.
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  const std::string scheme = url.scheme().toLower().toStdString();
  if (scheme == "wrenfold") return startProgram_(programBesideRunningProgram("wrenfold"), {std::string(address)});
  // Without a handler the opener would still start, and fail or hand the
  // address to whatever browser it finds: right for a page, wrong for an
  // application's address.
  if (!isBrowserPage(scheme) && !hasHandler_(schemeType(url))) return false;
  return std::nullopt;
}

bool QtWorkspace::openURL(std::string_view address) {
  if (auto opened = openWithoutOpener(address)) return *opened;
  return QDesktopServices::openUrl(addressUrl(address));
}

void QtWorkspace::openURLWithCompletion(std::string_view address, OpenCompletion completion) {
  if (auto opened = openWithoutOpener(address)) return tellLater(std::move(completion), *opened);
  runOpener_(addressUrl(address).toEncoded().toStdString(), std::move(completion));
}

void QtWorkspace::runDesktopOpener(const std::string& address, OpenCompletion completion) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty())
    return tellLater(std::move(completion),
                     QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address))));
  // xdg-open ends with its status once the application it chose has taken
  // the address, or, where it runs a browser itself, once that browser ends.
  auto started = openers_.start(opener.toStdString(), {address}, [completion](ExitStatus status) {
    completion(status.succeeded());
  });
  if (!started) tellLater(std::move(completion), false);
}

}  // namespace wf
