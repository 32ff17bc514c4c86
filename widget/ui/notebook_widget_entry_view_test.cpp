/*
 * Drives the widget's view with simulated mouse events and scheme changes, then reads the outcome
 * from a fake workspace that records opened links and from the view's current drawing. The last
 * tests leave the view aside and check how the desktop's palette is turned into a light or dark
 * scheme, and that a watcher reports changes only during its lifetime. They alter the
 * application's palette, which is shared by the whole process, and so put it back.
 */
#include "widget/ui/notebook_widget_entry_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>

#include "platform/fake/fake_workspace.h"
#include "widget/ui/desktop_color_scheme.h"

namespace wf {
namespace {

const Calendar calendar = Calendar::gregorian(TimeZone::utc());
const Date drawnAt = *calendar.date(2026, 3, 14, 15, 30);

// The notes have neither comment nor application name and are not highlighted.
NotebookTimelineEntry threeNotes() {
  std::vector<WidgetNotebookEntry> entries;
  for (const char* text : {"one", "two", "three"})
    entries.push_back(WidgetNotebookEntry{Uuid::random(), text, std::nullopt, drawnAt, false, std::nullopt});
  return NotebookTimelineEntry{drawnAt, entries, CaretColour::iris, std::nullopt};
}

class NotebookWidgetEntryViewTest : public testing::Test {
 protected:
  // Declared before the view, which keeps a reference to it: members are destroyed in reverse
  // order, so the workspace outlives the view.
  FakeWorkspace workspace;
  NotebookWidgetEntryView view{WidgetFamily::systemMedium, workspace, calendar, Locale("en_US")};
};

TEST_F(NotebookWidgetEntryViewTest, AClickAnywhereOpensTheNotebook) {
  view.setEntry(threeNotes());
  view.show();
  // Copies the frame of the last text placed, so the rectangle does not depend on the drawing
  // staying cached.
  const QRectF row = view.drawing().texts().back().frame;
  struct Case {
    const char* name;
    QPoint point;
  };
  const Case cases[] = {
      {"top left corner", QPoint(0, 0)},
      {"bottom right corner", QPoint(view.width() - 1, view.height() - 1)},
      {"the header", QPoint(30, 20)},
      {"a row", row.center().toPoint()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The workspace gathers links across all the cases, so each click is measured against the
    // count just before it.
    const std::size_t before = workspace.openedURLs().size();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, c.point);
    ASSERT_EQ(workspace.openedURLs().size(), before + 1);
    EXPECT_EQ(workspace.openedURLs().back(), "wrenfold://notebook");
  }
}

TEST_F(NotebookWidgetEntryViewTest, OtherButtonsAndDragsOffOpenNothing) {
  view.show();
  QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
  QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  // QTest sends the release to the view itself, with a point 30 pixels past its right edge, so it
  // is the view's own bounds check that refuses the click.
  QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(view.width() + 30, 20));
  EXPECT_TRUE(workspace.openedURLs().empty());
}

TEST_F(NotebookWidgetEntryViewTest, SchemeChangesEveryColourWithoutANewEntry) {
  view.setEntry(threeNotes());
  // Asks the view for its drawing on each call, so the second call sees the one rebuilt for the
  // dark scheme. The background comes first, then the texts in drawing order.
  auto colours = [&] {
    std::vector<QColor> result{view.drawing().background()};
    for (const auto& text : view.drawing().texts()) result.push_back(text.colour);
    return result;
  };
  const auto light = colours();
  const auto placed = view.drawing().texts().size();
  view.setColorScheme(WidgetColorScheme::dark);
  const auto dark = colours();
  ASSERT_EQ(dark.size(), light.size());
  EXPECT_EQ(view.drawing().texts().size(), placed);
  EXPECT_EQ(dark.front(), QColor(0x22, 0x1E, 0x1B));
  for (std::size_t i = 0; i < light.size(); ++i) EXPECT_NE(dark[i], light[i]) << i;
  EXPECT_EQ(view.size(), QSize(360, 180));
}

TEST(DesktopColorScheme, DarkWhenWindowsAreDarkerThanTheirText) {
  struct Case {
    const char* name;
    QColor window;
    QColor text;
    WidgetColorScheme scheme;
  };
  const Case cases[] = {
      {"light desktop", QColor(0xEF, 0xEF, 0xEF), Qt::black, WidgetColorScheme::light},
      {"dark desktop", QColor(0x2D, 0x2D, 0x2D), QColor(0xEE, 0xEE, 0xEE), WidgetColorScheme::dark},
      {"mid grey with light text", QColor(0x80, 0x80, 0x80), Qt::white, WidgetColorScheme::dark},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPalette palette;
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.text);
    EXPECT_EQ(desktopColorScheme(palette), c.scheme);
  }
}

TEST(DesktopColorScheme, WatcherReportsAPaletteChange) {
  // Kept to restore the palette at the end, so that other tests in the process start from the same
  // one.
  const QPalette original = QApplication::palette();
  std::vector<WidgetColorScheme> seen;
  {
    DesktopColorSchemeWatcher watcher([&](WidgetColorScheme scheme) { seen.push_back(scheme); });
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    QApplication::setPalette(original);
  }
  QApplication::setPalette(QPalette(Qt::black));  // after the watcher is gone: not seen
  QApplication::setPalette(original);
  // Together with the upper bound below this demands exactly two reports. It is an assertion
  // because front() and back() must not be called on an empty vector.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), WidgetColorScheme::dark);
  EXPECT_EQ(seen.back(), desktopColorScheme(original));
  EXPECT_LE(seen.size(), 2u);
}

}  // namespace
}  // namespace wf
