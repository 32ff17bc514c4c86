#pragma once
// The widget's view laid out at its family's size: every text placed with
// the lines it shows (wrapped at word boundaries, the last allowed line
// elided), the tinted backgrounds of highlighted entries, and the
// background; then painted. Kept apart from any QWidget so that the running
// window, the PNG rendering and the tests draw the very same thing.
//
// Lengths are the system's points drawn as pixels at scale 1. A text never
// takes more lines than fit where it stands, and a row that would not fit
// whole under the ones above is left out.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/base/calendar.h"
#include "platform/base/locale.h"
#include "widget/notebook_timeline_entry.h"
#include "widget/notebook_widget_content.h"
#include "widget/widget_color_scheme.h"
#include "widget/widget_family.h"

class QPainter;

namespace wf {

class NotebookWidgetDrawing {
 public:
  struct PlacedText {
    // The whole text, before wrapping and eliding.
    QString source;
    // What is drawn, one string a line, top to bottom.
    QStringList lines;
    QFont font;
    QColor colour;
    // The lines' bounds: as wide as the widest line.
    QRectF frame;
    double lineHeight = 0;
  };

  struct Fill {
    QRectF frame;
    QColor colour;
    double radius = 0;
  };

  using Colours = std::function<QColor(Theme::Role)>;

  static NotebookWidgetDrawing layOut(const NotebookWidgetContent& content, const Colours& colours, QSize size);

  // Everything the view shows for `entry`: its content in the family,
  // coloured for the scheme.
  static NotebookWidgetDrawing of(const NotebookTimelineEntry& entry, WidgetFamily family,
                                  WidgetColorScheme scheme, const Calendar& calendar, const Locale& locale);

  void paint(QPainter& painter) const;
  // Painted into an opaque image of the drawing's size.
  QImage image() const;

  QSize size() const { return size_; }
  QColor background() const { return background_; }
  const std::vector<PlacedText>& texts() const { return texts_; }
  const std::vector<Fill>& fills() const { return fills_; }

 private:
  QSize size_;
  QColor background_;
  std::vector<Fill> fills_;
  std::vector<PlacedText> texts_;
};

}  // namespace wf
