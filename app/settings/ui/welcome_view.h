#pragma once
// The first-run welcome: three pages in one small window that introduce
// Caret, ask for the permission to read keys, and let the user try the
// insert-date shortcut in a field. While the permission page waits, trust
// is asked for every second; once seen it stays. Nothing is stored.
//
// Main thread only.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/caret/theme.h"
#include "app/settings/welcome_page.h"
#include "platform/base/locale.h"
#include "platform/base/time_zone.h"
#include "platform/clock.h"
#include "platform/main_queue.h"

namespace wf {

class WelcomeView final : public QWidget {
 public:
  static constexpr int width = 480;
  static constexpr int height = 360;
  static constexpr double pollInterval = 1.0;

  struct Services {
    Theme theme;
    std::string dateFormat;
    // Asks, without a prompt, whether the process may read keys.
    std::function<bool()> isTrusted;
    std::function<void()> openAccessibilitySettings;
    // Whether a keyboard backend can read the Vetch key in this session.
    bool keysAvailable = true;
    MainQueue& mainQueue;
    const Clock& clock;
    TimeZone timeZone = TimeZone::current();
    Locale locale = Locale::current();
  };

  explicit WelcomeView(Services services, QWidget* parent = nullptr);

  int step() const { return step_; }
  bool trusted() const { return trusted_; }
  const QLabel& face() const { return *face_; }
  const QLabel& title() const { return *title_; }
  const QLabel& message() const { return *message_; }
  QLineEdit& field() { return *field_; }
  // The buttons shown now, left to right; the last is the default.
  const std::vector<QPushButton*>& buttons() const { return buttons_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Return presses the page's last button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void tick();
  void press(WelcomePage::Button button);
  void refresh();

  Services services_;
  int step_ = 1;
  bool trusted_ = false;
  QLabel* face_;
  QLabel* title_;
  QLabel* message_;
  QLineEdit* field_;
  QLabel* note_;
  QWidget* buttonRow_;
  std::vector<QPushButton*> buttons_;
  RepeatingTimer poll_;
};

}  // namespace wf
