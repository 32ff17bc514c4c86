#pragma once
// X11's primary selection: the text last selected, which terminals such as
// xterm copy from and paste with Shift-Insert. Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace wf {

class PrimarySelection {
 public:
  virtual ~PrimarySelection() = default;
  // The selected text; absent when nothing is selected.
  virtual std::optional<std::string> primaryText() = 0;
  // Makes `text` the selection (we own it until someone selects again).
  virtual void setPrimaryText(std::string_view text) = 0;
};

}  // namespace wf
