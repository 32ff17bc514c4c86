#include "platform/linux/qt_workspace.h"

#include <QDesktopServices>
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

bool desktopHasSchemeHandler(const std::string& scheme) {
  return SchemeHandlers(SchemeHandlers::placesFromEnvironment()).hasHandler(scheme);
}

}  // namespace

QtWorkspace::QtWorkspace() : QtWorkspace(&wf::showAccessibilityHelp) {}

QtWorkspace::QtWorkspace(std::function<void()> showAccessibilityHelp, StartProgram startProgram,
                         HasSchemeHandler hasSchemeHandler)
    : showAccessibilityHelp_(std::move(showAccessibilityHelp)),
      startProgram_(startProgram ? std::move(startProgram) : StartProgram(&startDetached)),
      hasSchemeHandler_(hasSchemeHandler ? std::move(hasSchemeHandler) : HasSchemeHandler(&desktopHasSchemeHandler)) {}

bool QtWorkspace::openURL(std::string_view address) {
  if (isAccessibilitySettingsAddress(address)) {
    showAccessibilityHelp_();
    return true;
  }
  QUrl url(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
  // A relative reference has no scheme, so no handler could take it.
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  const std::string scheme = url.scheme().toLower().toStdString();
  if (scheme == "wrenfold") return startProgram_(programBesideRunningProgram("wrenfold"), {std::string(address)});
  // Without a handler the opener would still start, and fail or hand the
  // address to whatever browser it finds.
  if (scheme != "file" && !hasSchemeHandler_(scheme)) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace wf
