#pragma once
// The open and save panels as Qt file dialogs, opening in the home folder:
// folders only or files only, one or several, the prompt as the accepting
// button's text. An open panel's message is its window title; a save panel
// with a title of its own shows its message above the list.
//
// Several folders at once, and a message inside the panel, need Qt's own
// dialog (a desktop's native dialog offers neither), so those panels use it.
//
// Main thread only; needs a QApplication.
#include <functional>

#include "platform/file_chooser.h"

class QFileDialog;

namespace wf {

class QtFileChooser final : public FileChooser {
 public:
  // Runs a configured dialog and answers its result (QDialog::Accepted or
  // Rejected); by default exec(). Tests answer in place of the user.
  using Run = std::function<int(QFileDialog& dialog)>;

  explicit QtFileChooser(Run run = {});

  std::vector<std::string> chooseToOpen(const OpenPanelOptions& options) override;
  std::optional<std::string> chooseToSave(const SavePanelOptions& options) override;

 private:
  Run run_;
};

}  // namespace wf
