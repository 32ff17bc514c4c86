#pragma once
// The room a tray gives the status item's picture, in points. The picture
// of Caret's face with the minutes to the next meeting is wide; a tray that
// gives every icon a square slot (the XEmbed trays of X11 desktops) shrinks
// it to fit the slot's width, and the minutes can no longer be read. There
// the picture is drawn for the square instead (the face above, the minutes
// large below), as it is where the tray says nothing of its slot (the trays
// of Linux desktops give square slots); only a slot as wide for its height
// as the wide picture keeps the wide picture.
#include <optional>
#include <string>

namespace wf {

struct TraySlot {
  double width = 0;
  double height = 0;

  // The side of the square picture drawn for the slot.
  double side() const { return width < height ? width : height; }

  // Whether the slot is as wide for its height as a picture of
  // pictureWidth × pictureHeight, give or take a tenth, so that the
  // picture can fill its height.
  bool takesWide(double pictureWidth, double pictureHeight) const;

  // None for a slot without room (a tray that reports no geometry).
  static std::optional<TraySlot> make(double width, double height);

  // The status text as the square picture shows it: the minutes without
  // their "m" ("12m" is "12"), which leaves the digits half as wide again
  // room to grow; any other text ("now") as it is. The tooltip says "12m".
  static std::string squareText(const std::string& statusText);
};

}  // namespace wf
