/*
 * Turns a role into one colour: the tones are chosen first, a theme built from them gives a light
 * and dark pair, and the scheme picks from it.
 */
#include "widget/notebook_timeline_entry.h"

namespace wf {

CaretColour::Tones NotebookTimelineEntry::tones() const {
  return terminalTones ? *terminalTones : caretColour.tones();
}

RgbColour NotebookTimelineEntry::colour(Theme::Role role, WidgetColorScheme scheme) const {
  ThemeColour colour = Theme{tones()}.color(role);
  return scheme == WidgetColorScheme::dark ? colour.dark : colour.light;
}

}  // namespace wf
