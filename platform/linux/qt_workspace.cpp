#include "platform/linux/qt_workspace.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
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

}  // namespace

QtWorkspace::QtWorkspace() : QtWorkspace(&wf::showAccessibilityHelp) {}

QtWorkspace::QtWorkspace(std::function<void()> showAccessibilityHelp, StartProgram startProgram,
                         HasHandler hasHandler)
    : showAccessibilityHelp_(std::move(showAccessibilityHelp)),
      startProgram_(startProgram ? std::move(startProgram) : StartProgram(&startDetached)),
      hasHandler_(hasHandler ? std::move(hasHandler) : HasHandler(&desktopHasHandler)) {}

bool QtWorkspace::openURL(std::string_view address) {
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
  // address to whatever browser it finds.
  if (scheme != "file" && !hasHandler_(schemeType(url))) return false;
  return QDesktopServices::openUrl(url);
}

bool QtWorkspace::canOpenURL(std::string_view address) const {
  if (isAccessibilitySettingsAddress(address)) return true;
  const QUrl url = addressUrl(address);
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  const std::string scheme = url.scheme().toLower().toStdString();
  if (scheme == "wrenfold") return true;
  if (scheme != "file") return hasHandler_(schemeType(url));
  // The type by the file's name and content, under its name or an alias.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile());
  QStringList names = type.aliases();
  names.prepend(type.name());
  for (const QString& name : names)
    if (hasHandler_(name.toLower().toStdString())) return true;
  return false;
}

}  // namespace wf
