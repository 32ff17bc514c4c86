// The feedback bubble with every kind of message and the colour picker in
// its states, light and dark, written into the gallery for people to look
// at. Each picture is checked for its size and texts, never pixel by pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPainter>

#include "app/caret/caret_feedback.h"
#include "app/caret/ui/caret_colour_picker.h"
#include "app/caret/ui/caret_feedback_view.h"
#include "app/caret/ui/theme_colours.h"

namespace wf {
namespace {

// The word goes into both the trace of a failed check and the picture's file name, so the two
// schemes never overwrite each other.
const char* schemeName(ColourScheme scheme) { return scheme == ColourScheme::dark ? "dark" : "light"; }

// The widget on a plain backdrop of the scheme's window colour, as it sits
// on a desktop.
void writeToGallery(QWidget& widget, ColourScheme scheme, const QString& name) {
  // mkpath also succeeds when the folder exists, so each picture can ask for it without depending
  // on which test ran first.
  QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
  const QPixmap picture = widget.grab();
  // 24 more each way leaves a border of 12 on every side once the picture is drawn at (12, 12).
  QImage shown(picture.size() + QSize(24, 24), QImage::Format_ARGB32);
  shown.fill(scheme == ColourScheme::dark ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xE8, 0xE8, 0xED));
  QPainter painter(&shown);
  painter.drawPixmap(12, 12, picture);
  // The painter has to finish with the image before it is saved.
  painter.end();
  // ASSERT_TRUE returns from this helper only, which is why it must return void; the calling test
  // records the failure and carries on.
  ASSERT_TRUE(shown.save(QStringLiteral(WF_GALLERY_DIR "/") + name + "-" + schemeName(scheme) + ".png"));
}

// `state` names the case in traces and becomes part of the file name, so it has to be unique
// within the list.
struct Message {
  const char* state;
  CaretFeedback feedback;
};

TEST(CaretGallery, TheFeedbackBubbleWithEveryKindOfMessage) {
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const Message& message : {
             Message{"saved", CaretFeedback::saved("The quarterly numbers are in the shared sheet")},
             Message{"highlighted", CaretFeedback::highlighted("Ship the menu on Thursday")},
             Message{"copied", CaretFeedback::copied("meeting notes")},
             Message{"pasted", CaretFeedback::pasted("Slack")},
             Message{"error", CaretFeedback::error("Nothing selected")},
             Message{"saved-with-comment", CaretFeedback::savedWithComment()},
             Message{"copied-for-notion", CaretFeedback::copiedForNotion()},
         }) {
      SCOPED_TRACE(message.state);
      // Face and text come from the same function that turns a feedback into a message, so the
      // expectations follow any change in its wording.
      const CaretFeedbackMessage shown = caretFeedbackMessage(message.feedback);
      CaretFeedbackView view(shown.face, shown.text, theme, scheme);
      // The view is never shown, so it has to be given its ideal size by hand before it is
      // measured and grabbed.
      view.adjustSize();
      EXPECT_EQ(view.textLabel().text().toStdString(), shown.text);
      // The face and the margins need room beside the text, so equal widths would mean the label
      // was squeezed or the layout had not run.
      EXPECT_GT(view.width(), view.textLabel().width());
      writeToGallery(view, scheme, QStringLiteral("caret-bubble-") + message.state);
    }
}

// Over a white window, where a light bubble is white too: its edge keeps
// it apart, at one and two pixels to the point.
TEST(CaretGallery, TheFeedbackBubbleOverAWhiteWindow) {
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  const CaretFeedbackMessage shown = caretFeedbackMessage(CaretFeedback::pasted("Slack"));
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(schemeName(scheme)) + " at " + std::to_string(scale));
      CaretFeedbackView view(shown.face, shown.text, theme, scheme);
      view.adjustSize();
      // The border is added in points and then scaled: a view of 200 by 32 at scale 2 needs an
      // image of 448 by 112 pixels.
      QImage page((view.size() + QSize(24, 24)) * scale, QImage::Format_ARGB32);
      page.setDevicePixelRatio(scale);
      page.fill(Qt::white);
      view.render(&page, QPoint(12, 12));
      // The first pixel lies in the 12-point border, so it must still be the white of the page.
      EXPECT_EQ(page.pixel(0, 0), 0xFFFFFFFFu);
      QDir().mkpath(QStringLiteral(WF_GALLERY_DIR));
      ASSERT_TRUE(page.save(QStringLiteral(WF_GALLERY_DIR "/caret-bubble-over-white-%1x-%2.png")
                                .arg(scale)
                                .arg(QString::fromUtf8(schemeName(scheme)))));
    }
}

// The terminal's shell colour and whether it is matched are separate, since a scheme can be mapped
// while a preset is in use.
struct PickerState {
  const char* state;
  CaretColour selection;
  bool matchesTerminal;
  std::optional<RgbColour> terminalShell;
};

TEST(CaretGallery, TheColourPickerInItsStates) {
  for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark})
    for (const PickerState& state : {
             // The four cases cover no mapped scheme, a mapped one that is not chosen, and a
             // chosen one with a darker and with a lighter shell.
             PickerState{"iris", CaretColour::iris, false, std::nullopt},
             PickerState{"tangerine", CaretColour::tangerine, false, 0x5E81AC},
             PickerState{"terminal-dark-shell", CaretColour::iris, true, 0x5E81AC},
             PickerState{"terminal-light-shell", CaretColour::iris, true, 0xEBCB8B},
         }) {
      SCOPED_TRACE(state.state);
      const Theme theme{CaretColour(state.selection).tones()};
      // Declared before the picker, its child, so the picker is destroyed first and leaves its
      // parent. In the other order the backdrop would try to delete an object on the stack.
      QWidget backdrop;
      QPalette palette = backdrop.palette();
      palette.setColor(QPalette::Window, themeColour(theme, Theme::Role::background, scheme));
      backdrop.setPalette(palette);
      backdrop.setAutoFillBackground(true);
      // Nothing is clicked here, so both callbacks are empty.
      CaretColourPicker picker([](CaretColour) {}, [] {}, &backdrop);
      picker.setState({.selection = state.selection,
                       .matchesTerminal = state.matchesTerminal,
                       .terminalShell = state.terminalShell,
                       .theme = theme,
                       .scheme = scheme});
      picker.adjustSize();
      // The offset is half of what the next line adds, 12 of 24 and 8 of 16, which centres the
      // picker on the backdrop.
      picker.move(12, 8);
      backdrop.resize(picker.width() + 24, picker.height() + 16);
      // Eight swatches of 24 and the seven gaps of 4 between them make 220; the preview after them
      // only adds to that.
      EXPECT_GE(picker.width(), 8 * 24 + 7 * 4);
      writeToGallery(backdrop, scheme, QStringLiteral("caret-colour-picker-") + state.state);
    }
}

}  // namespace
}  // namespace wf
