/*
 * Builds a row of round swatches, one per preset and one for the terminal, followed by a sample
 * face, and recolours them from a State handed in by the owner. Clicks leave through the two
 * callbacks and change nothing here; the ring moves when setState runs again. The constructor must
 * fill the preset array before it calls setState, which dereferences the entries.
 */
#include "app/caret/ui/caret_colour_picker.h"

#include <QHBoxLayout>

#include "app/caret/caret_feedback.h"
#include "app/caret/terminal_glyph_colour.h"
#include "app/caret/ui/system_symbol.h"
#include "app/caret/ui/theme_colours.h"

namespace wf {

CaretColourPicker::CaretColourPicker(std::function<void(CaretColour)> select, std::function<void()> selectTerminal,
                                     QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  for (CaretColour colour : CaretColour::allCases()) {
    // Each preset's callback holds its own copy of `select` and its own colour, while
    // `selectTerminal` has a single user and is moved.
    auto* swatch = new CaretColourSwatch(QString::fromStdString(colour.displayName()),
                                         [select, colour] { if (select) select(colour); }, this);
    swatch->setObjectName(QString::fromUtf8(colour.rawValue().data(), qsizetype(colour.rawValue().size())));
    // The enum value is the slot, so the case values must lie in 0 to 6. An eighth preset would
    // need a larger array as well.
    presets_[static_cast<std::size_t>(static_cast<CaretColour::Case>(colour))] = swatch;
    row->addWidget(swatch, 0, Qt::AlignVCenter);
  }
  terminal_ = new CaretColourSwatch(QStringLiteral("Match my terminal"), std::move(selectTerminal), this);
  terminal_->setObjectName(QStringLiteral("terminal"));
  row->addWidget(terminal_, 0, Qt::AlignVCenter);

  preview_ = new QLabel(QString::fromUtf8(caretHappyFace.data(), qsizetype(caretHappyFace.size())), this);
  preview_->setFont(systemFont(13, QFont::Bold, true));
  preview_->setContentsMargins(8, 0, 0, 0);
  preview_->setTextFormat(Qt::PlainText);
  row->addWidget(preview_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  // A default State gives the swatches their colours before the owner has supplied one.
  setState(State{});
}

const CaretColourSwatch& CaretColourPicker::presetSwatch(CaretColour colour) const {
  return *presets_[static_cast<std::size_t>(static_cast<CaretColour::Case>(colour))];
}

void CaretColourPicker::setState(const State& state) {
  const QColor ring = themeColour(state.theme, Theme::Role::primaryText, state.scheme);
  const QColor secondary = themeColour(state.theme, Theme::Role::secondaryText, state.scheme);
  for (CaretColour colour : CaretColour::allCases()) {
    CaretColourSwatch& swatch = *presets_[static_cast<std::size_t>(static_cast<CaretColour::Case>(colour))];
    swatch.setFill(qColour(colour.tones().shell));
    swatch.setRingColour(ring);
    swatch.setSelected(presetSwatchIsSelected(colour, state.selection, state.matchesTerminal));
  }

  // Without a mapped shell colour the swatch is the secondary text colour at a quarter opacity,
  // faint but still visible.
  QColor terminalFill = secondary;
  if (state.terminalShell)
    terminalFill = qColour(*state.terminalShell);
  else
    terminalFill.setAlphaF(0.25);
  terminal_->setFill(terminalFill);
  terminal_->setRingColour(ring);
  terminal_->setSelected(state.matchesTerminal);
  QColor glyph = secondary;
  // The symbol must stay readable on the fill, so its colour follows the shell; the secondary case
  // keeps the value set just above.
  switch (terminalGlyphColour(state.terminalShell)) {
    case TerminalGlyphColour::secondary: break;
    case TerminalGlyphColour::white: glyph = Qt::white; break;
    case TerminalGlyphColour::nearBlack: glyph = qColour(terminalGlyphNearBlack); break;
  }
  terminal_->setGlyph(SystemSymbol::pixmap("apple.terminal", 9, glyph, devicePixelRatioF()));

  setTextColour(*preview_, themeColour(state.theme, Theme::Role::accentText, state.scheme));
}

}  // namespace wf
