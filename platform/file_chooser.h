#pragma once
// The open and save panels through which the user chooses files and
// folders. Each call runs the panel modally and returns once it is closed;
// cancelling gives nothing. The caller brings the application forward
// first.
//
// Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace wf {

struct OpenPanelOptions {
  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool canCreateDirectories = false;
  bool allowsMultipleSelection = false;
  // The confirming button's title and the message above the list.
  std::string prompt;
  std::string message;
  friend bool operator==(const OpenPanelOptions&, const OpenPanelOptions&) = default;
};

struct SavePanelOptions {
  std::string title;
  std::string prompt;
  std::string message;
  std::string nameFieldLabel;
  std::string proposedName;
  bool canCreateDirectories = true;
  friend bool operator==(const SavePanelOptions&, const SavePanelOptions&) = default;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen paths in the panel's order; empty when cancelled.
  virtual std::vector<std::string> chooseToOpen(const OpenPanelOptions& options) = 0;
  // The path to create; none when cancelled.
  virtual std::optional<std::string> chooseToSave(const SavePanelOptions& options) = 0;
};

}  // namespace wf
