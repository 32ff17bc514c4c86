/*
 * Joins the provider that makes timeline entries to one of two outputs. Rendering takes a single
 * snapshot, draws it into an image and saves it, with no queue, watcher or window. Running builds
 * a window and a host, and the host's entries reach the window through a subscription until the
 * event loop ends. In both, the read-only suite is created before the provider that is given its
 * address. Running also lets the host reload that same suite, so the provider sees new colour
 * values.
 */
#include "widget/ui/widget_program.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "platform/linux/inotify_directory_watcher.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/linux/qt_workspace.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/system_clock.h"
#include "widget/notebook_widget.h"
#include "widget/notebook_widget_host.h"
#include "widget/notebook_widget_provider.h"
#include "widget/ui/desktop_color_scheme.h"
#include "widget/ui/desktop_widget_window_hints.h"
#include "widget/ui/notebook_widget_drawing.h"
#include "widget/ui/notebook_widget_entry_view.h"

namespace wf {

namespace {

// The app group's suite, opened to read only: the widget never writes it,
// nor moves a damaged file aside.
PlistUserDefaults::Options readOnly() {
  PlistUserDefaults::Options options;
  options.access = PlistUserDefaults::Options::Access::readOnly;
  return options;
}

}  // namespace

int WidgetProgram::render(const WidgetCommandLine& line) const {
  SystemClock clock;
  PlistUserDefaults suite(paths_.suiteDefaultsFile(), readOnly());
  NotebookWidgetProvider provider(clock, {paths_.groupContainer(), &suite});
  const WidgetColorScheme scheme = line.dark ? WidgetColorScheme::dark : WidgetColorScheme::light;
  QImage image = NotebookWidgetDrawing::of(provider.snapshot(line.family), line.family, scheme, Calendar::current(),
                                           Locale::current())
                     .image();
  // The path is dereferenced unchecked, so the caller must come here only when --render was given.
  // Folders are not created: a path in a missing folder ends with status 1.
  if (!image.save(QString::fromStdString(*line.renderPath), "PNG")) {
    std::fprintf(stderr, "wrenfold-widget: couldn't write %s\n", line.renderPath->c_str());
    return 1;
  }
  return 0;
}

int WidgetProgram::run(const WidgetCommandLine& line) const {
  // Later objects refer to earlier ones, and locals are destroyed in reverse, so this order keeps
  // each referent alive for as long as it is used.
  SystemClock clock;
  QtMainQueue mainQueue(clock);
  InotifyDirectoryWatcher directoryWatcher(mainQueue);
  QtWorkspace workspace;
  PlistUserDefaults suite(paths_.suiteDefaultsFile(), readOnly());
  NotebookWidgetProvider provider(clock, {paths_.groupContainer(), &suite});

  NotebookWidgetEntryView view(line.family, workspace);
  // The name is passed with its length, so it need not end in a null character.
  view.setWindowTitle(QString::fromUtf8(NotebookWidget::displayName.data(), qsizetype(NotebookWidget::displayName.size())));
  applyDesktopWidgetWindowHints(view);
  if (line.position) view.move(line.position->x, line.position->y);

  // Sets the scheme for the first showing; the watcher's callback sets it again later.
  view.setColorScheme(desktopColorScheme(QGuiApplication::palette()));
  DesktopColorSchemeWatcher schemeWatcher([&](WidgetColorScheme scheme) { view.setColorScheme(scheme); });

  // The application replaces both files inside the container; the folder
  // above it tells when the container itself appears.
  NotebookWidgetHost host({mainQueue, directoryWatcher}, provider,
                          {line.family,
                           {paths_.groupContainer(), paths_.groupContainersRoot()},
                           [&suite] { suite.reload(); }});
  // Declared last, so it is gone before the host it came from and the view its callback refers to.
  Subscription shown = host.entry().subscribe([&](const NotebookTimelineEntry& entry) { view.setEntry(entry); });

  view.show();
  return QApplication::exec();
}

}  // namespace wf
