// wrenfold-widget: the notebook widget on the Linux desktop, or, with
// --render, one drawing of it in a PNG file.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/base/paths.h"
#include "widget/ui/widget_program.h"
#include "widget/widget_command_line.h"

namespace {

int usageError(const wf::WidgetCommandLine::Error& error) {
  using wf::WidgetCommandLine;
  std::fprintf(stderr, "wrenfold-widget: %s\n%.*s", error.description().c_str(), int(WidgetCommandLine::usage.size()),
               WidgetCommandLine::usage.data());
  return WidgetCommandLine::usageStatus;
}

int help() {
  using wf::WidgetCommandLine;
  std::fwrite(WidgetCommandLine::usage.data(), 1, WidgetCommandLine::usage.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using wf::WidgetCommandLine;
  std::vector<std::string_view> given(argv + (argc > 0 ? 1 : 0), argv + argc);
  // A rendering needs no display, and draws the same wherever it runs.
  if (WidgetCommandLine::asksForRendering(given)) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Help, and a command line without Qt's options, are answered before Qt
  // starts: without a display Qt would stop the program first.
  auto early = WidgetCommandLine::parse(given);
  if (early && early->help) return help();
  if (!early && !WidgetCommandLine::qtCanStart(given, [](const char* name) { return std::getenv(name) != nullptr; }))
    return usageError(early.error());

  QApplication application(argc, argv);  // takes Qt's own options out of argv
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto line = WidgetCommandLine::parse(arguments);
  if (!line) return usageError(line.error());
  if (line->help) return help();
  wf::WidgetProgram program(wf::Paths::fromProcessEnvironment());
  return line->renderPath ? program.render(*line) : program.run(*line);
}
