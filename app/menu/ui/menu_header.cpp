/*
 * Shows Caret's face, the window title with its key badge, and a switch in one row. The face
 * follows the model through the subscription taken at the end of the constructor, while colours
 * and the switch's position come from the owner through setTheme and setEnabledState. A click
 * travels the other way, out through the callback, and leaves the position as it was until the
 * owner sets it.
 */
#include "app/menu/ui/menu_header.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/caret/ui/theme_colours.h"
#include "app/menu/caret_avatar_face.h"

namespace wf {


MenuSwitch::MenuSwitch(std::function<void()> flip, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  // Its own label stays for assistive technologies only.
  setAccessibleName(QStringLiteral("Enabled"));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The clicked signal comes from a user's click or a call to click(), not from setChecked, so
  // setting the position from outside never calls `flip` back.
  QObject::connect(this, &QAbstractButton::clicked, this, [flip = std::move(flip)] {
    if (flip) flip();
  });
}

void MenuSwitch::setTint(const QColor& tint) {
  tint_ = tint;
  update();
}

void MenuSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel off each side keeps the smoothed edge inside the widget: at 32 by 18 the track is
  // 31 by 17, with radius 8.5.
  const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = track.height() / 2;
  QColor off = palette().color(QPalette::Mid);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? tint_ : off);
  painter.drawRoundedRect(track, radius, radius);
  const qreal knob = track.height() - 4;
  // The knob keeps 2 clear of the track's edge. At 32 by 18 it is 13 wide and starts at 2.5 when
  // off, 16.5 when on.
  const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

MenuHeader::MenuHeader(CaretStateModel& caret, QString modifiers, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent),
      caret_(caret),
      avatar_(new QLabel(this)),
      name_(new QLabel(QStringLiteral("Wrenfold"), this)),
      badge_(new KeyBadge(std::move(modifiers), this)),
      enabledLabel_(new QLabel(QStringLiteral("Enabled"), this)),
      switch_(new MenuSwitch(std::move(toggle), this)) {
  avatar_->setFont(systemFont(15, QFont::Bold, true));
  // Keeps the label from reading characters of a face as markup.
  avatar_->setTextFormat(Qt::PlainText);
  name_->setFont(systemFont(15, QFont::DemiBold));
  enabledLabel_->setFont(systemFont(13));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 8);
  row->setSpacing(8);
  row->addWidget(avatar_, 0, Qt::AlignVCenter);
  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  title->addWidget(name_, 0, Qt::AlignVCenter);
  title->addWidget(badge_, 0, Qt::AlignVCenter);
  row->addLayout(title);
  row->addStretch(1);
  row->addWidget(enabledLabel_, 0, Qt::AlignVCenter);
  row->addWidget(switch_, 0, Qt::AlignVCenter);
  setToolTip(QStringLiteral("Double-tap ⇪ to show or hide this menu"));

  // Subscribers hear the new state before the model holds it.
  caretState_ = caret_.observeState([this](const CaretState& state) { showFace(state); });
}

void MenuHeader::showFace(CaretState state) {
  const std::string_view face = caretAvatarFace(state);
  // The size is passed along because a string_view need not end in a null character.
  avatar_->setText(QString::fromUtf8(face.data(), qsizetype(face.size())));
}

void MenuHeader::setTheme(const Theme& theme, ColourScheme scheme) {
  setTextColour(*avatar_, themeColour(theme, Theme::Role::accentText, scheme));
  setTextColour(*name_, themeColour(theme, Theme::Role::primaryText, scheme));
  setTextColour(*enabledLabel_, themeColour(theme, Theme::Role::secondaryText, scheme));
  badge_->setColour(themeColour(theme, Theme::Role::accentText, scheme));
  switch_->setTint(themeColour(theme, Theme::Role::switchTrack, scheme));
}

void MenuHeader::setEnabledState(bool enabled) { switch_->setChecked(enabled); }

}  // namespace wf
