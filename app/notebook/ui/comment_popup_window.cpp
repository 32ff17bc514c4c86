/*
 * Builds the comment popup's widgets and turns its key presses into save or cancel. Keys typed in
 * the comment field pass through eventFilter before the field sees them; keys that reach the
 * window itself go to keyPressEvent. Both ask handleSaveAndOpen first, so Ctrl+Return works either
 * way. applyColours runs at the end of the constructor and again whenever the palette or the
 * parent changes.
 */
#include "app/notebook/ui/comment_popup_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/notebook/ui/comment_key_badge.h"
#include "app/picker/ui/input_frame_style.h"
#include "app/picker/ui/qt_text.h"
#include "app/picker/ui/theme_colour.h"
#include "app/picker/ui/whole_text_field.h"

namespace wf {

namespace {

// Line breaks of the text as the lines a layout breaks at.
QString withLineSeparators(QString text) {
  // The pair goes first, as one break; taken character by character it would become two separators
  // with an empty line between them.
  text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
  for (QChar& c : text)
    if (c == u'\n' || c == u'\r') c = QChar::LineSeparator;
  return text;
}

// The hint row's plain labels, told apart from its key badges.
const char* const plainLabel = "plain";

}  // namespace

CommentPopupWindow::CommentPopupWindow(CommentPopup::Options options, QWidget* parent)
    : QWidget(parent), CommentPopup(std::move(options)) {
  title_.setText(QStringLiteral("Add a comment"));
  title_.setFont(pixelFont(font(), 12));

  const QFont excerptFont = pixelFont(font(), 11);
  excerpt_.setFont(excerptFont);
  // A label does not limit wrapped text to a number of lines, so the excerpt is broken and cut
  // before it is set.
  excerpt_.setText(elidedToLines(qtString(excerpt()), excerptFont, excerptWidth, excerptLines));
  excerpt_.setToolTip(QString());

  commentField_.setPlaceholderText(QStringLiteral("Why is this worth saving?"));
  commentField_.setFont(pixelFont(font(), 14));
  holdWholeText(commentField_);
  // Lets eventFilter act on Return and Escape before the field handles them.
  commentField_.installEventFilter(this);
  // Giving the popup the focus puts the cursor in the field.
  setFocusProxy(&commentField_);

  auto* hintRow = new QHBoxLayout(&hints_);
  hintRow->setContentsMargins(0, 0, 0, 0);
  hintRow->setSpacing(6);
  auto label = [&](const QString& text) {
    auto* plain = new QLabel(text, &hints_);
    // applyColours finds the plain labels by this name; the badges are labels too, but paint in
    // their own colours.
    plain->setObjectName(QString::fromLatin1(plainLabel));
    plain->setFont(pixelFont(font(), 10));
    hintRow->addWidget(plain);
  };
  const QString middleDot(QChar(0x00B7));
  hintRow->addWidget(new CommentKeyBadge(QStringLiteral("Return"), &hints_));
  label(QStringLiteral("to save"));
  label(middleDot);
  hintRow->addWidget(new CommentKeyBadge(QStringLiteral("Ctrl+Return"), &hints_));
  label(QStringLiteral("save & open"));
  label(middleDot);
  hintRow->addWidget(new CommentKeyBadge(QStringLiteral("Esc"), &hints_));
  label(QStringLiteral("cancel"));
  hintRow->addStretch(1);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(margin, margin, margin, 0);
  root->setSpacing(8);
  root->addWidget(&title_);
  root->addWidget(&excerpt_);
  root->addWidget(&commentField_);
  root->addWidget(&hints_);
  root->addStretch(1);
  // The field's edge stands out from the panel in both schemes.
  InputFrameStyle::applyTo(*this);
  // Comes after the hint row is built, since it looks for the plain labels among the children of
  // hints_.
  applyColours();
}

// Lets a QTextLayout break the text at the given width and collects its lines. With lines = 3, the
// first two are taken as they were broken, and the third starts from all the text that is left.
// lines must be at least 1: with 0 the test for the last line never holds and nothing is cut.
QString CommentPopupWindow::elidedToLines(const QString& text, const QFont& font, int width, int lines) {
  const QString laidOut = withLineSeparators(text);
  QTextLayout layout(laidOut, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList shown;
  bool cut = false;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (shown.size() == lines - 1) {
      // The last line shown takes the rest of the text, cut to fit.
      QString rest = laidOut.mid(line.textStart());
      // True when text remains after the end of this line, so that an ellipsis is needed.
      cut = line.textStart() + line.textLength() < laidOut.size();
      if (cut) {
        // The rest may hold several breaks but has to fit on one line, so each break becomes a
        // space.
        rest.replace(QChar::LineSeparator, u' ');
        shown.push_back(QFontMetrics(font).elidedText(rest + QStringLiteral("…"), Qt::ElideRight, width));
      } else {
        shown.push_back(rest);
      }
      break;
    }
    // The separator that ended the line is dropped, because the join at the end puts a line break
    // between lines.
    shown.push_back(laidOut.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
  }
  layout.endLayout();
  return shown.join(u'\n');
}

QStringList CommentPopupWindow::hintTexts() const {
  QStringList texts;
  auto* row = hints_.layout();
  // The stretch at the end has no widget, so the cast gives null and it is skipped. Badges are
  // QLabels, so key names and plain labels come out together in row order.
  for (int i = 0; i < row->count(); ++i)
    if (auto* text = qobject_cast<QLabel*>(row->itemAt(i)->widget())) texts.push_back(text->text());
  return texts;
}

bool CommentPopupWindow::handleSaveAndOpen(const QKeyEvent& event) {
  // Tests for Control alone, so other modifiers held with it make no difference.
  if (event.key() != Qt::Key_Return || !event.modifiers().testFlag(Qt::ControlModifier)) return false;
  save(commentField_.text().toStdString(), true);
  return true;
}

bool CommentPopupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &commentField_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // Must come before the switch, which looks at the key without its modifiers and would save
  // Ctrl+Return without opening.
  if (handleSaveAndOpen(key)) return true;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      save(commentField_.text().toStdString(), false);
      return true;
    case Qt::Key_Escape:
      cancel();
      return true;
    default:
      // False passes the key on to the field, so ordinary typing goes on.
      return false;
  }
}

void CommentPopupWindow::keyPressEvent(QKeyEvent* event) {
  if (handleSaveAndOpen(*event)) return;
  QWidget::keyPressEvent(event);
}

void CommentPopupWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new parent can bring a different inherited palette, so it counts as a colour change too.
  // applyColours sets the palettes of child widgets and not the window's own, so it does not set
  // off this event again.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) applyColours();
}

void CommentPopupWindow::applyColours() {
  const QColor secondary = themeColour(fixedTheme(), Theme::Role::secondaryText, *this);
  const QColor primary = themeColour(fixedTheme(), Theme::Role::primaryText, *this);
  setPaletteColours(title_, {{QPalette::WindowText, secondary}});
  setPaletteColours(excerpt_, {{QPalette::WindowText, secondary}});
  for (auto* plain : hints_.findChildren<QLabel*>(QString::fromLatin1(plainLabel)))
    setPaletteColours(*plain, {{QPalette::WindowText, secondary}});
  setPaletteColours(commentField_, {{QPalette::Text, primary}, {QPalette::PlaceholderText, secondary}});
  // The badges fetch their colours while painting, so they need a repaint and no palette.
  hints_.update();
}

}  // namespace wf
