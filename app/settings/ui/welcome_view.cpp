/*
 * Drives the three-step welcome window through one redraw method. A button that changes the step,
 * an edit in the field, a poll that finds the permission granted and a palette change all lead to
 * refresh(), which builds a WelcomePage from step_, trusted_ and the typed text and copies it into
 * the widgets. State therefore has to be updated before refresh() is called.
 */
#include "app/settings/ui/welcome_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/caret/ui/theme_colours.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/input_frame_style.h"
#include "app/settings/ui/settings_style.h"

namespace wf {

using namespace settings_style;

WelcomeView::WelcomeView(Services services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      face_(new QLabel),
      title_(new QLabel),
      message_(new QLabel),
      field_(new QLineEdit),
      note_(new QLabel),
      buttonRow_(new QWidget) {
  setFixedSize(width, height);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(14);
  face_->setFont(systemFont(44, QFont::Bold, true));
  face_->setContentsMargins(0, 8, 0, 0);
  title_->setFont(systemFont(17, QFont::DemiBold));
  message_->setWordWrap(true);
  note_->setWordWrap(true);
  note_->setFont(systemFont(10));
  for (QLabel* label : {face_, title_, message_, note_}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label, 0, Qt::AlignHCenter);
  }
  // Labels added with an alignment get their size hint, not the column's width, so the wrapping
  // ones need a minimum: 480 less the two 24-pixel margins is 432.
  message_->setMinimumWidth(width - 48);
  note_->setMinimumWidth(width - 48);
  field_->setPlaceholderText(QStringLiteral("Today's date appears here"));
  field_->setFixedWidth(260);
  // The loop has placed face, title, message and note at 0 to 3, so index 3 puts the field between
  // the message and the note.
  column->insertWidget(3, field_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout(buttonRow_);
  buttons->setContentsMargins(0, 0, 0, 0);
  column->addWidget(buttonRow_);
  QObject::connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });

  // Read before the first refresh, so a permission that already exists shows its thanks as soon as
  // step 2 opens, without waiting for a poll.
  trusted_ = services_.isTrusted();
  poll_ = services_.mainQueue.scheduleRepeating(pollInterval, [this] { tick(); });
  refresh();
  InputFrameStyle::applyTo(*this);
}

void WelcomeView::tick() {
  // The timer also fires on the other pages; the permission is asked for only on step 2, and no
  // more once it has been seen, so trusted_ never goes back to false.
  if (step_ != 2 || trusted_) return;
  if (!services_.isTrusted()) return;
  trusted_ = true;
  refresh();
}

void WelcomeView::press(WelcomePage::Button button) {
  switch (button) {
    case WelcomePage::Button::next: step_ = step_ == 1 ? 2 : 3; break;
    case WelcomePage::Button::skip: step_ = 3; break;
    // Returns without a refresh because the step is unchanged; a permission granted in the
    // settings arrives later through tick().
    case WelcomePage::Button::openSettings: services_.openAccessibilitySettings(); return;
    case WelcomePage::Button::done: window()->close(); return;
  }
  refresh();
}

void WelcomeView::refresh() {
  // The step tests come first so that no date is formatted on pages that ignore it. The result is
  // not remembered: deleting the date from the field brings the untyped page back.
  const bool dateTyped = step_ != 1 && step_ != 2 &&
                         typedTodaysDate(field_->text().toStdString(), services_.dateFormat,
                                         services_.clock.now(), services_.timeZone, services_.locale);
  const WelcomePage page = WelcomePage::make(step_, trusted_, dateTyped, services_.keysAvailable);
  const ColourScheme scheme = FloatingPanel::colourSchemeOf(palette());
  auto colour = [&](Theme::Role role) { return themeColour(services_.theme, role, scheme); };
  face_->setText(qText(page.face));
  setTextColour(*face_, colour(Theme::Role::accentText));
  title_->setText(qText(page.title));
  setTextColour(*title_, colour(Theme::Role::primaryText));
  message_->setText(qText(page.message));
  setTextColour(*message_, colour(Theme::Role::secondaryText));
  note_->setText(qText(page.note));
  setTextColour(*note_, colour(Theme::Role::secondaryText));
  note_->setVisible(!page.note.empty());
  field_->setVisible(page.showsTryField);

  // The buttons change only with the page.
  std::vector<QString> titles;
  for (WelcomePage::Button button : page.buttons) titles.push_back(qText(buttonTitle(button)));
  std::vector<QString> shown;
  for (QPushButton* button : buttons_) shown.push_back(button->text());
  // Equal titles keep the existing buttons, so typing in the field does not rebuild them on every
  // key. Going from step 1 to a trusted step 2 also keeps its single Next, which still works
  // because press() looks at step_ when clicked.
  if (titles == shown) return;
  auto* row = static_cast<QHBoxLayout*>(buttonRow_->layout());
  for (QPushButton* button : buttons_) delete button;
  buttons_.clear();
  while (QLayoutItem* item = row->takeAt(0)) delete item;
  for (std::size_t index = 0; index < page.buttons.size(); ++index) {
    const WelcomePage::Button button = page.buttons[index];
    const bool last = index + 1 == page.buttons.size();
    // The stretch pushes the last button to the right edge: Skip stays left of the gap, while a
    // lone Next or Done stands at the right.
    if (last) row->addStretch(1);
    auto* pushButton = new QPushButton(qText(buttonTitle(button)));
    pushButton->setDefault(last);
    pushButton->setAutoDefault(false);
    row->addWidget(pushButton);
    buttons_.push_back(pushButton);
    QObject::connect(pushButton, &QPushButton::clicked, this, [this, button] { press(button); });
  }
  // Reached only after the buttons were rebuilt, so the field takes the focus on entering the last
  // page and not again at each edit.
  if (page.showsTryField) field_->setFocus();
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
  // Return typed in the field arrives here too, since QLineEdit passes it on to its parent.
  // Key_Enter is the keypad's key.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !buttons_.empty()) {
    buttons_.back()->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void WelcomeView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), themeColour(services_.theme, Theme::Role::background,
                                              FloatingPanel::colourSchemeOf(palette())));
}

void WelcomeView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The label colours were chosen for the scheme at the last refresh, so a switch between light
  // and dark has to set them again.
  if (event->type() == QEvent::PaletteChange) refresh();
}

}  // namespace wf
