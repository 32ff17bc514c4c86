#pragma once
// The desktop's light or dark appearance, as its palette says: dark when
// windows are darker than the text on them. The watcher reports every change
// of the application's palette (the desktop's theme changed).
#include <QObject>
#include <QPalette>
#include <functional>

#include "widget/widget_color_scheme.h"

namespace wf {

WidgetColorScheme desktopColorScheme(const QPalette& palette);

class DesktopColorSchemeWatcher : public QObject {
  Q_OBJECT

 public:
  // Needs a QGuiApplication; `changed` runs on the main thread.
  explicit DesktopColorSchemeWatcher(std::function<void(WidgetColorScheme)> changed);
  ~DesktopColorSchemeWatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(WidgetColorScheme)> changed_;
};

}  // namespace wf
