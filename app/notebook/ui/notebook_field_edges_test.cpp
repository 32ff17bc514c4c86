// The text fields of the notebook window and of the comment popup have
// edges that stand out from the window around them, light and dark: 3:1 at
// least, the contrast an edge needs to be seen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "app/caret/colour_contrast.h"
#include "app/core/ui/app_palette.h"
#include "app/notebook/ui/comment_popup_window.h"
#include "app/notebook/ui/notebook_window_test_support.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {
namespace {

RgbColour rgbOf(const QColor& colour) { return RgbColour(colour.rgb() & 0xFFFFFFu); }

// The field's left edge, halfway down, against the window colour of the
// palette it is drawn in.
double edgeContrast(QLineEdit& field) {
  field.clearFocus();
  const QImage image = field.grab().toImage();
  const QColor edge = image.pixelColor(0, image.height() / 2);
  return contrastRatio(rgbOf(edge), rgbOf(field.palette().color(QPalette::Window)));
}

TEST(NotebookFieldEdges, StandOutFromTheWindowInBothSchemes) {
  const Theme iris{CaretColour(CaretColour::iris).tones()};
  const struct {
    const char* name;
    std::function<double(ColourScheme)> contrast;
  } fields[] = {
      {"the notebook's search field",
       [&](ColourScheme scheme) {
         test::NotebookWindowHarness h({});
         h.window->setPalette(makeAppPalette(iris, scheme));
         return edgeContrast(h.window->searchField());
       }},
      {"the notebook's new-note field",
       [&](ColourScheme scheme) {
         test::NotebookWindowHarness h({});
         h.window->setPalette(makeAppPalette(iris, scheme));
         return edgeContrast(h.window->newNoteField());
       }},
      {"the comment popup's field",
       [&](ColourScheme scheme) {
         test::NotebookHarness notebook;
         auto store = notebook.makeStore();
         FloatingPanel panel(QSize(400, 140), true);
         panel.setColourScheme(scheme);
         panel.setPalette(makeAppPalette(iris, scheme));
         // Owned by the panel, as the application's popup is.
         auto* popup = new CommentPopupWindow({.capturedText = "A saved selection",
                                               .source = NoteSource{"Safari", std::nullopt, std::nullopt},
                                               .notebookStore = *store,
                                               .onSave = {},
                                               .onSaveFailed = {},
                                               .onCancel = {}},
                                              panel.contentView());
         popup->setGeometry(panel.rect());
         panel.show();
         return edgeContrast(popup->commentField());
       }},
  };
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const auto& field : fields) {
      SCOPED_TRACE(std::string(field.name) + (scheme == ColourScheme::dark ? ", dark" : ", light"));
      EXPECT_GE(field.contrast(scheme), 3.0);
    }
}

}  // namespace
}  // namespace wf
