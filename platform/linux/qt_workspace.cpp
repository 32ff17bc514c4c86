#include "platform/linux/qt_workspace.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "platform/base/program_path.h"
#include "platform/linux/accessibility_help.h"

namespace wf {

namespace {

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const auto& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

QtWorkspace::QtWorkspace() : QtWorkspace(&wf::showAccessibilityHelp) {}

QtWorkspace::QtWorkspace(std::function<void()> showAccessibilityHelp, StartProgram startProgram)
    : showAccessibilityHelp_(std::move(showAccessibilityHelp)),
      startProgram_(startProgram ? std::move(startProgram) : StartProgram(&startDetached)) {}

bool QtWorkspace::openURL(std::string_view address) {
  if (isAccessibilitySettingsAddress(address)) {
    showAccessibilityHelp_();
    return true;
  }
  QUrl url(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
  // A relative reference has no scheme, so no handler could take it.
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  if (url.scheme().compare(QLatin1String("wrenfold"), Qt::CaseInsensitive) == 0)
    return startProgram_(programBesideRunningProgram("wrenfold"), {std::string(address)});
  return QDesktopServices::openUrl(url);
}

}  // namespace wf
