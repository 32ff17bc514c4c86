#pragma once
// Where the tray icon's picture puts Caret's face and the status text (the
// minutes to the next meeting) when both show: the face at the left, the
// text 4 points after it, both centred vertically. Sizes are in points; the
// picture's width and height are whole points.
namespace wf {

struct StatusItemLayout {
  // Between the face and the text.
  static constexpr double spacing = 4;

  double width = 0;
  double height = 0;
  // The face is drawn at (0, imageY) in its own size.
  double imageY = 0;
  // The top left corner of the text's box.
  double textX = 0;
  double textY = 0;

  // For a face of imageWidth × imageHeight and a text measuring
  // textWidth × textHeight: the width is the face's, the spacing and the
  // text's rounded up; the height the larger of the face's and the text's
  // rounded up. The text's offset uses its unrounded height.
  static StatusItemLayout make(double imageWidth, double imageHeight, double textWidth, double textHeight);

  friend bool operator==(const StatusItemLayout&, const StatusItemLayout&) = default;
};

}  // namespace wf
