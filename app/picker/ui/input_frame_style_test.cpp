#include "app/picker/ui/input_frame_style.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <functional>
#include <memory>

#include "app/caret/colour_contrast.h"
#include "app/core/ui/app_palette.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {
namespace {

RgbColour rgb(const QColor& colour) { return RgbColour(colour.rgb() & 0xFFFFFFu); }

// The point halfway down the left edge of a button's indicator, as the
// style lays it out.
QPoint indicatorEdge(const QAbstractButton& button, QStyle::SubElement indicator) {
  QStyleOptionButton option;
  option.initFrom(&button);
  const QRect box = button.style()->subElementRect(indicator, &option, &button);
  if (indicator == QStyle::SE_RadioButtonIndicator) {
    // The ring is centred a pixel down and right of the box's centre; its
    // leftmost point falls in this pixel.
    const QPointF centre = box.center() + QPoint(1, 1);
    const qreal radius = (box.width() + (box.width() + 1) % 2) / 2.0 - 1;
    return QPoint(int(centre.x() - radius), int(centre.y()));
  }
  return QPoint(box.left(), box.center().y());
}

// The point halfway down the left edge of a field's frame.
QPoint fieldEdge(const QWidget& field) { return QPoint(0, field.height() / 2); }

struct Control {
  const char* name;
  std::function<QWidget*(QWidget* parent)> make;
  std::function<QPoint(const QWidget&)> edge;
  // A thin ring covers no pixel wholly: its pixels blend the edge colour
  // with what lies beneath, and only their contrast is asked for.
  bool blended = false;
};

const Control controls[] = {
    {"checkbox, unchecked", [](QWidget* parent) { return new QCheckBox(QStringLiteral("Birthdays"), parent); },
     [](const QWidget& w) { return indicatorEdge(static_cast<const QCheckBox&>(w), QStyle::SE_CheckBoxIndicator); }},
    {"checkbox, checked",
     [](QWidget* parent) {
       auto* box = new QCheckBox(QStringLiteral("Team"), parent);
       box->setChecked(true);
       return box;
     },
     [](const QWidget& w) { return indicatorEdge(static_cast<const QCheckBox&>(w), QStyle::SE_CheckBoxIndicator); }},
    {"radio button", [](QWidget* parent) { return new QRadioButton(QStringLiteral("Read"), parent); },
     [](const QWidget& w) {
       return indicatorEdge(static_cast<const QRadioButton&>(w), QStyle::SE_RadioButtonIndicator);
     },
     true},
    {"text field",
     [](QWidget* parent) {
       auto* field = new QLineEdit(parent);
       field->setPlaceholderText(QStringLiteral("work, meeting"));
       return field;
     },
     fieldEdge},
    {"spin box",
     [](QWidget* parent) {
       auto* days = new QSpinBox(parent);
       days->setValue(2);
       return days;
     },
     fieldEdge},
    {"combo box",
     [](QWidget* parent) {
       auto* choice = new QComboBox(parent);
       choice->addItems({QStringLiteral("Folder (Obsidian or any app)"), QStringLiteral("Obsidian vault")});
       return choice;
     },
     fieldEdge},
    {"combo box that takes typing",
     [](QWidget* parent) {
       auto* choice = new QComboBox(parent);
       choice->setEditable(true);
       choice->addItem(QStringLiteral("Work"));
       return choice;
     },
     fieldEdge},
    {"text area", [](QWidget* parent) { return new QPlainTextEdit(QStringLiteral("---\ntype: meeting"), parent); },
     fieldEdge},
};

// An input's edge needs 3:1 against the window around it to be seen. Each
// control is made inside a group that joins the window after the style was
// applied, as a section joins the settings window when first shown.
TEST(InputFrameStyle, EveryKindOfInputHasAnEdgeThatStandsOutFromTheWindowInBothSchemes) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Control& control : controls) {
      SCOPED_TRACE(std::string(control.name) + (scheme == ColourScheme::dark ? ", dark" : ", light"));
      const QPalette palette = makeAppPalette(fixedTheme(), scheme);
      QWidget window;
      window.setPalette(palette);
      InputFrameStyle::applyTo(window);
      auto* group = new QWidget;
      QWidget* input = control.make(group);
      group->setParent(&window);
      input->resize(std::max(input->sizeHint().width(), 120), input->sizeHint().height());
      const QImage image = input->grab().toImage();
      const QColor edge = image.pixelColor(control.edge(*input));
      if (!control.blended) {
        EXPECT_EQ(edge.name().toStdString(), InputFrameStyle::frameColour(palette).name().toStdString());
      }
      EXPECT_GE(contrastRatio(rgb(edge), rgb(palette.color(QPalette::Window))), 3.0) << edge.name().toStdString();
    }
}

// Qt hands a widget's style to none of its children, so the style follows
// each widget into the window, whenever and however deep it arrives.
TEST(InputFrameStyle, ReachesEveryWidgetOfTheWindowWhenAppliedOnce) {
  auto window = std::make_unique<QWidget>();
  auto* before = new QWidget(window.get());
  auto* nestedBefore = new QLineEdit(before);
  InputFrameStyle::applyTo(*window);
  InputFrameStyle::applyTo(*window);
  auto* after = new QCheckBox(window.get());
  auto* loose = new QWidget;
  auto* nestedLoose = new QComboBox(loose);
  loose->setParent(after);
  auto* sheet = new QDialog(window.get());
  auto* sheetField = new QSpinBox(sheet);
  QProxyStyle ownStyle;
  auto* ownStyled = new QWidget;
  ownStyled->setStyle(&ownStyle);
  ownStyled->setParent(window.get());

  auto* style = dynamic_cast<InputFrameStyle*>(window->style());
  ASSERT_NE(style, nullptr);
  const struct {
    const char* name;
    QWidget* widget;
  } reached[] = {
      {"a child made before", before},
      {"a grandchild made before", nestedBefore},
      {"a child made after", after},
      {"a widget built apart and moved in", loose},
      {"that widget's own child", nestedLoose},
      {"a sheet opened over the window", sheet},
      {"a field on the sheet", sheetField},
      {"the text part of that field", sheetField->findChild<QLineEdit*>()},
  };
  for (const auto& item : reached) {
    SCOPED_TRACE(item.name);
    ASSERT_NE(item.widget, nullptr);
    EXPECT_EQ(item.widget->style(), style);
  }
  EXPECT_EQ(ownStyled->style(), &ownStyle) << "a widget with a style of its own keeps it";
  window.reset();
}

}  // namespace
}  // namespace wf
