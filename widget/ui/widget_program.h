#pragma once
// The wrenfold-widget program once Qt has taken its own options: either
// draws one timeline entry into a PNG file, or shows the widget on the
// desktop until the session ends. Either way it only reads: the notebook
// file and the colour keys in the app group's container.
#include "platform/base/paths.h"
#include "widget/widget_command_line.h"

namespace wf {

class WidgetProgram {
 public:
  explicit WidgetProgram(Paths paths) : paths_(std::move(paths)) {}

  // Writes the rendering and returns the exit status: 0, or 1 with a line
  // on standard error when the file cannot be written.
  int render(const WidgetCommandLine& line) const;
  // Shows the window and runs Qt's event loop; needs a QApplication.
  int run(const WidgetCommandLine& line) const;

 private:
  Paths paths_;
};

}  // namespace wf
