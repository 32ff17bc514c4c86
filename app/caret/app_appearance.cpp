#include "app/caret/app_appearance.h"

namespace wf {

std::optional<ColourScheme> preferredColourScheme(AppAppearance appearance) {
  switch (appearance) {
    case AppAppearance::system: return std::nullopt;
    case AppAppearance::light: return ColourScheme::light;
    case AppAppearance::dark: return ColourScheme::dark;
  }
  return std::nullopt;
}

std::string_view rawValue(AppAppearance appearance) {
  switch (appearance) {
    case AppAppearance::system: return "System";
    case AppAppearance::light: return "Light";
    case AppAppearance::dark: return "Dark";
  }
  return "System";
}

std::optional<AppAppearance> appAppearanceFromRawValue(std::string_view raw) {
  for (auto appearance : allAppAppearances)
    if (rawValue(appearance) == raw) return appearance;
  return std::nullopt;
}

}  // namespace wf
