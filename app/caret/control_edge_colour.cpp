#include "app/caret/control_edge_colour.h"

namespace wf {

namespace {

// In integers, as the edges were first drawn, so they keep their bytes.
unsigned towardsText(unsigned from, unsigned to) {
  constexpr int share = 80;
  return static_cast<unsigned>(static_cast<int>(from) + (static_cast<int>(to) - static_cast<int>(from)) * share / 100);
}

}  // namespace

RgbColour controlEdgeColour(RgbColour background, RgbColour secondaryText) {
  return packRgb(towardsText(redByte(background), redByte(secondaryText)),
                 towardsText(greenByte(background), greenByte(secondaryText)),
                 towardsText(blueByte(background), blueByte(secondaryText)));
}

}  // namespace wf
