#pragma once
// The open and save panels as Qt file dialogs: folders only or files only,
// one or several, the prompt as the accepting button's text and the message
// as the window title.
//
// Main thread only; needs a QApplication.
#include "platform/file_chooser.h"

namespace wf {

class QtFileChooser final : public FileChooser {
 public:
  std::vector<std::string> chooseToOpen(const OpenPanelOptions& options) override;
  std::optional<std::string> chooseToSave(const SavePanelOptions& options) override;
};

}  // namespace wf
