// wrenfold-widget: the notebook widget on the Linux desktop, or, with
// --render, one drawing of it in a PNG file.
#include <QApplication>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/base/paths.h"
#include "widget/ui/widget_program.h"
#include "widget/widget_command_line.h"

int main(int argc, char** argv) {
  using wf::WidgetCommandLine;
  std::vector<std::string_view> given(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A rendering needs no display, and draws the same wherever it runs.
  if (WidgetCommandLine::asksForRendering(given)) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication application(argc, argv);  // takes Qt's own options out of argv
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto line = WidgetCommandLine::parse(arguments);
  if (!line) {
    std::fprintf(stderr, "wrenfold-widget: %s\n%.*s", line.error().description().c_str(),
                 int(WidgetCommandLine::usage.size()), WidgetCommandLine::usage.data());
    return WidgetCommandLine::usageStatus;
  }
  if (line->help) {
    std::fwrite(WidgetCommandLine::usage.data(), 1, WidgetCommandLine::usage.size(), stdout);
    return 0;
  }
  wf::WidgetProgram program(wf::Paths::fromProcessEnvironment());
  return line->renderPath ? program.render(*line) : program.run(*line);
}
