#include "app/caret/theme.h"

namespace wf {

ThemeColour Theme::color(Role role) const {
  switch (role) {
    case Role::shell: return {tones.shell, tones.shell};
    case Role::fill: return {tones.lightFill, tones.darkFill};
    case Role::accentText: return {tones.lightText, tones.darkText};
    case Role::switchTrack: return {tones.switchTrack, tones.switchTrack};
    case Role::lightAccentText: return {tones.lightText, tones.lightText};
    case Role::background: return {lightBackground, darkBackground};
    case Role::primaryText: return {0x1D1D1F, 0xF2EFEA};
    case Role::secondaryText: return {0x6E6E73, 0xA39E98};
    case Role::separator: return {0xE5E3E0, 0x3A3532};
    case Role::success: return {tones.lightSuccess, tones.darkSuccess};
    case Role::error: return {tones.lightError, tones.darkError};
  }
  return {tones.shell, tones.shell};  // not reached: every role is handled above
}

}  // namespace wf
