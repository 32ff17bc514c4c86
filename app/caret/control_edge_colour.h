#pragma once
// The colour of a control's edge (a text field's frame, Caret's bubble) on
// a background: four fifths of the way from the background to the
// secondary text. It stands at 3:1 or more against the background, light or
// dark, as an edge must to be seen, and, on the theme's backgrounds, at
// 3:1 or more against white too, so a bubble over a white window keeps its
// outline.
#include "app/caret/rgb_colour.h"

namespace wf {

RgbColour controlEdgeColour(RgbColour background, RgbColour secondaryText);

}  // namespace wf
