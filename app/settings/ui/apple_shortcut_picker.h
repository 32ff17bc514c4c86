#pragma once
// The editor of a shortcut row that runs one of the user's automations:
// while the automations list is empty a name field, else a chooser of the
// listed names (first "Select automation…", the empty name); a refresh
// button that lists the automations folder again; and "Capture selection".
// It writes the row's runAppleShortcut action; every write saves the list.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "app/core/app_state.h"

namespace wf {

class AppleShortcutPicker final : public QWidget {
 public:
  AppleShortcutPicker(AppState& state, std::function<Shortcut()> shortcut,
                      std::function<void(Shortcut)> setShortcut, QWidget* parent);

  // The shortcut or the automations list changed.
  void refresh();

  QLineEdit* nameField() const { return nameField_; }
  QComboBox* chooser() const { return chooser_; }
  QToolButton& refreshButton() const { return *refresh_; }
  QCheckBox& captureBox() const { return *capture_; }

  // The two derived bindings.
  std::string name() const;
  void setName(const std::string& name);
  void setCapture(bool capture);

 private:
  void rebuildChooser();

  AppState& state_;
  std::function<Shortcut()> shortcut_;
  std::function<void(Shortcut)> setShortcut_;
  QLineEdit* nameField_ = nullptr;
  QComboBox* chooser_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QCheckBox* capture_ = nullptr;
  // The names the chooser lists now.
  std::vector<std::string> listed_;
};

}  // namespace wf
