#pragma once
// Whether the microphone may be used, as the dictation controller sees it.
// Linux has no microphone permission: there "denied" means that no input
// device is present or that it cannot be opened, and "not determined" never
// occurs.
#include <cstdint>

namespace wf {

enum class MicrophoneAccess : std::uint8_t { authorized, notDetermined, denied };

}  // namespace wf
