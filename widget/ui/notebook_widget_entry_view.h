#pragma once
// The widget's view: draws one timeline entry at its family's fixed size
// in the light or dark scheme, and opens the application's notebook when
// clicked anywhere.
#include <QWidget>
#include <optional>

#include "platform/base/calendar.h"
#include "platform/base/locale.h"
#include "platform/workspace.h"
#include "widget/notebook_timeline_entry.h"
#include "widget/ui/notebook_widget_drawing.h"
#include "widget/widget_color_scheme.h"
#include "widget/widget_family.h"

namespace wf {

class NotebookWidgetEntryView : public QWidget {
  Q_OBJECT

 public:
  // The link the whole widget opens.
  static constexpr const char* notebookLink = "wrenfold://notebook";

  // `calendar` and `locale` write the dates; the user's own by default.
  NotebookWidgetEntryView(WidgetFamily family, Workspace& workspace, Calendar calendar = Calendar::current(),
                          Locale locale = Locale::current(), QWidget* parent = nullptr);

  void setEntry(NotebookTimelineEntry entry);
  void setColorScheme(WidgetColorScheme scheme);

  WidgetFamily family() const { return family_; }
  WidgetColorScheme colorScheme() const { return scheme_; }
  // What is painted now.
  const NotebookWidgetDrawing& drawing() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const WidgetFamily family_;
  Workspace& workspace_;
  const Calendar calendar_;
  const Locale locale_;
  NotebookTimelineEntry entry_;
  WidgetColorScheme scheme_ = WidgetColorScheme::light;
  mutable std::optional<NotebookWidgetDrawing> drawing_;
  bool pressed_ = false;
};

}  // namespace wf
