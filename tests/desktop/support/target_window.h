#pragma once
// The target program (tests/desktop/target) as a test sees it: started
// and waited for, its window, what its field holds, which keys reached it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/support/desktop_process.h"

namespace wf::test {

class TargetWindow {
 public:
  // Starts $WF_DESKTOP_TARGET with `arguments` and waits until its window
  // is shown.
  explicit TargetWindow(std::vector<std::string> arguments = {});

  bool ready() const { return window_ != 0; }
  unsigned long window() const { return window_; }
  DesktopProcess& process() { return *process_; }
  void send(const std::string& command) { process_->send(command); }
  // Sends a command and waits until the program has carried it out.
  bool command(const std::string& command);

  // Sends a query ("clipboard", "primary", "selection") and returns the
  // program's answer ("" when none came).
  std::string ask(const std::string& query);

  // The field's text after its last change ("" before any).
  std::string lineText();
  // The text area's plain text after its last change (newlines as \n).
  std::string editText();
  // Waits until the field holds `text`.
  bool waitForLineText(const std::string& text);
  // Key presses the window received, as "<name> <X key code>".
  std::vector<std::string> keyPresses();
  // The CLOCK_MONOTONIC stamp of the first line since `from` containing
  // `fragment`.
  std::optional<long long> stampOf(const std::string& fragment, std::size_t from = 0);

 private:
  std::unique_ptr<DesktopProcess> process_;
  unsigned long window_ = 0;
};

}  // namespace wf::test
