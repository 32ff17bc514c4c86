#include "platform/linux/qt_workspace.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/linux/accessibility_help.h"

namespace wf {

QtWorkspace::QtWorkspace() : showAccessibilityHelp_(&wf::showAccessibilityHelp) {}

bool QtWorkspace::openURL(std::string_view address) {
  if (isAccessibilitySettingsAddress(address)) {
    showAccessibilityHelp_();
    return true;
  }
  QUrl url(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
  // A relative reference has no scheme, so no handler could take it.
  if (!url.isValid() || url.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace wf
