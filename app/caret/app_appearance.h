#pragma once
// The user's choice of appearance for the application's windows. Stored
// under "appearance" as its raw value; anything else reads as system.
#include <array>
#include <optional>
#include <string_view>

namespace wf {

enum class AppAppearance {
  system,  // no preference: the windows follow the system
  light,
  dark,
};

inline constexpr std::array<AppAppearance, 3> allAppAppearances = {AppAppearance::system, AppAppearance::light,
                                                                   AppAppearance::dark};

// The colour scheme a window or panel is drawn in.
enum class ColourScheme { light, dark };

// The scheme the windows are given for the choice: none for system (they
// follow the system), light or dark otherwise.
std::optional<ColourScheme> preferredColourScheme(AppAppearance appearance);

// "System", "Light", "Dark".
std::string_view rawValue(AppAppearance appearance);
// Exactly one of the three raw values; none otherwise.
std::optional<AppAppearance> appAppearanceFromRawValue(std::string_view raw);

}  // namespace wf
