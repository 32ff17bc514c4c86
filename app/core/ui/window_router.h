#pragma once
// The application's windows by identifier ("settings", "notebook",
// "welcome", and "menu" for the tray's menu window). Each window's component
// registers a factory; opening an identifier makes the window
// with its title and size the first time (and again after it was closed:
// a closed window is destroyed, so its view state starts afresh), or brings
// the open one forward. Opening an identifier without a factory says on
// the diagnostic sink that the window is not available.
//
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/core/window_opener.h"

namespace wf {

class WindowRouter final : public QObject, public WindowOpener {
 public:
  // Makes a new top-level window; the router owns it from then on.
  using Factory = std::function<QWidget*()>;

  explicit WindowRouter(QObject* parent = nullptr) : QObject(parent) {}
  ~WindowRouter() override;

  void registerWindow(std::string identifier, Factory factory);
  bool hasWindow(std::string_view identifier) const;

  void openWindow(std::string_view identifier) override;
  // Makes the window when it is not made yet, without showing it (and
  // silently when nothing makes it).
  void prepareWindow(std::string_view identifier) override;

  // The open window of an identifier; null when it is not open.
  QWidget* window(std::string_view identifier) const;

 private:
  QWidget* make(std::string_view identifier);

  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, QPointer<QWidget>, std::less<>> windows_;
};

}  // namespace wf
