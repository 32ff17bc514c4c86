// What is chosen or selected is drawn in the application's accent, as the
// settings' chosen segment is: the picker's selected row and the notebook's
// chosen sort order are filled with Caret's accent text colour, which stands
// out from the window (3:1 or more), and their text is readable on it (4.5:1
// or more), for every caret colour, light and dark.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "app/caret/colour_contrast.h"
#include "app/core/ui/app_palette.h"
#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/picker_window.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {
namespace {

RgbColour asRgb(const QColor& colour) { return RgbColour(colour.rgb() & 0xFFFFFFu); }

// What a picture of a selection shows: its fill, the ink most unlike the
// fill (its text), and the window it sits on.
struct Shown {
  QColor window;
  QColor fill;
  QColor text;
};

QColor mostUnlike(const QImage& picture, const QColor& fill) {
  QColor ink = fill;
  double most = 1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (const double ratio = contrastRatio(asRgb(picture.pixelColor(x, y)), asRgb(fill)); ratio > most) {
        most = ratio;
        ink = picture.pixelColor(x, y);
      }
  return ink;
}

Shown pickerSelectedRow(const Theme& theme, ColourScheme scheme) {
  std::vector<PickerItem> items;
  for (const char* label : {"Sign-off", "Address", "Phone"})
    items.push_back({Uuid::random(), label, "Best regards", PickerAction::insertText(label), std::nullopt});
  PickerWindow picker({.items = std::move(items), .showsPreview = false, .onSelect = {}, .onCancel = {}});
  const PanelSize size = PickerView::groupPickerSize(3);
  FloatingPanel panel(QSize(int(size.width), int(size.height)), true);
  panel.setColourScheme(scheme);
  panel.setPalette(makeAppPalette(theme, scheme));
  picker.setParent(panel.contentView());
  picker.setGeometry(panel.rect());
  panel.show();
  QApplication::processEvents();
  EXPECT_EQ(picker.selectedRow(), 0u);
  const QImage image = panel.grab().toImage();
  const QRect row = picker.table().visualRect(picker.table().model()->index(0, 0));
  const QPoint origin = picker.table().viewport()->mapTo(&panel, row.topLeft());
  const QImage picture = image.copy(QRect(origin, row.size()));
  const QColor fill = picture.pixelColor(2, 2);
  // Below the last row: the panel itself.
  const QColor window = image.pixelColor(image.width() / 2, image.height() - 3);
  picker.setParent(nullptr);
  return {window, fill, mostUnlike(picture, fill)};
}

Shown notebookChosenSortOrder(const Theme& theme, ColourScheme scheme) {
  test::NotebookWindowHarness h({test::note("The quarterly numbers are in the shared sheet", test::berlinTime(2026, 3, 14, 9, 5))});
  h.window->setPalette(makeAppPalette(theme, scheme));
  h.turn();
  QToolButton& chosen = h.window->sortButton(h.window->state().sortOrder);
  EXPECT_TRUE(chosen.isChecked());
  // Inside its edge and rounded corners.
  const QImage picture = chosen.grab().toImage().copy(chosen.rect().adjusted(3, 3, -3, -3));
  const QColor fill = picture.pixelColor(0, 0);
  return {h.window->palette().color(QPalette::Window), fill, mostUnlike(picture, fill)};
}

struct Use {
  const char* name;
  std::function<Shown(const Theme&, ColourScheme)> show;
};

const Use uses[] = {
    {"the picker's selected row", pickerSelectedRow},
    {"the notebook's chosen sort order", notebookChosenSortOrder},
};

TEST(AccentSelection, IsCaretsAccentStandingOutFromTheWindowWithReadableText) {
  for (const Use& use : uses)
    for (CaretColour colour : CaretColour::allCases())
      for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
        SCOPED_TRACE(std::string(use.name) + ", " + std::string(colour.rawValue()) + ", " +
                     (scheme == ColourScheme::dark ? "dark" : "light"));
        const Theme theme{colour.tones()};
        const Shown shown = use.show(theme, scheme);
        EXPECT_EQ(shown.fill.name(), themeColour(theme, Theme::Role::accentText, scheme).name());
        EXPECT_GE(contrastRatio(asRgb(shown.fill), asRgb(shown.window)), 3.0)
            << shown.fill.name().toStdString() << " on " << shown.window.name().toStdString();
        EXPECT_GE(contrastRatio(asRgb(shown.text), asRgb(shown.fill)), 4.5)
            << shown.text.name().toStdString() << " on " << shown.fill.name().toStdString();
      }
}

}  // namespace
}  // namespace wf
