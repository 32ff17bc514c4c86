#include "app/menu/tray_slot.h"

namespace wf {

bool TraySlot::takesWide(double pictureWidth, double pictureHeight) const {
  if (pictureWidth <= 0 || pictureHeight <= 0) return true;
  // As wide for its height as the picture, give or take a tenth: the
  // picture fills the slot's height, whatever the slot's size.
  return width * pictureHeight >= 0.9 * pictureWidth * height;
}

std::optional<TraySlot> TraySlot::make(double width, double height) {
  if (!(width > 0) || !(height > 0)) return std::nullopt;
  return TraySlot{width, height};
}

std::string TraySlot::squareText(const std::string& statusText) {
  if (statusText.size() < 2 || statusText.back() != 'm') return statusText;
  for (std::size_t i = 0; i + 1 < statusText.size(); ++i)
    if (statusText[i] < '0' || statusText[i] > '9') return statusText;
  return statusText.substr(0, statusText.size() - 1);
}

}  // namespace wf
