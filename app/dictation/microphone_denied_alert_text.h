#pragma once
// The alert shown when dictation finds no microphone it can use. Linux asks
// no permission for the microphone, so the alert speaks of a missing or
// unusable input device and leads to the sound settings.
#include <string_view>

namespace wf::microphoneDeniedAlert {

inline constexpr std::string_view message = "Wrenfold can't use the microphone";
inline constexpr std::string_view informativeText =
    "To dictate, connect a microphone and choose it as the input device in your system's sound settings.";
inline constexpr std::string_view openButton = "Open Sound Settings";
inline constexpr std::string_view cancelButton = "Cancel";

}  // namespace wf::microphoneDeniedAlert
