#pragma once
// The selection owner program (tests/desktop/owner) as a test sees it:
// another program holding the clipboard or the primary selection, which
// answers as told (at once, never, in chunks without end) and logs every
// request it gets.
#include <memory>
#include <string>
#include <vector>

#include "tests/desktop/support/desktop_process.h"

namespace wf::test {

class SelectionOwner {
 public:
  // Starts $WF_SELECTION_OWNER with `arguments` and waits until it owns
  // the selection.
  explicit SelectionOwner(std::vector<std::string> arguments);

  bool ready() const { return window_ != 0; }
  unsigned long window() const { return window_; }
  DesktopProcess& process() { return *process_; }
  // Sends a command and waits until the program has carried it out.
  bool command(const std::string& command);

  // The targets of the requests it got so far, in order: every request
  // the server handed it before this call, once it has synced.
  std::vector<std::string> requests();
  // The requests for data: all but the list of targets.
  std::vector<std::string> dataRequests();
  // Whether it has logged a line containing `fragment`.
  bool said(const std::string& fragment) { return process_->find(fragment).has_value(); }

 private:
  std::unique_ptr<DesktopProcess> process_;
  unsigned long window_ = 0;
};

}  // namespace wf::test
