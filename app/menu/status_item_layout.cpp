#include "app/menu/status_item_layout.h"

#include <cmath>

namespace wf {

StatusItemLayout StatusItemLayout::make(double imageWidth, double imageHeight, double textWidth, double textHeight) {
  StatusItemLayout layout;
  layout.width = imageWidth + spacing + std::ceil(textWidth);
  const double roundedTextHeight = std::ceil(textHeight);
  layout.height = imageHeight > roundedTextHeight ? imageHeight : roundedTextHeight;
  layout.imageY = (layout.height - imageHeight) * 0.5;
  layout.textX = imageWidth + spacing;
  layout.textY = (layout.height - textHeight) * 0.5;
  return layout;
}

}  // namespace wf
