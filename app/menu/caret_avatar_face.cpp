#include "app/menu/caret_avatar_face.h"

#include "app/caret/caret_feedback.h"

namespace wf {

std::string_view caretAvatarFace(CaretState state) {
  switch (state) {
    case CaretState::idle:
    case CaretState::working: return caretHappyFace;
    case CaretState::paused: return "[-_-]";
    case CaretState::listening: return "[•o•]";
    case CaretState::meetingSoon: return "[°_°]";
    case CaretState::saved: return caretSavedFace;
    case CaretState::oops: return caretFailureFace;
  }
  return caretHappyFace;
}

}  // namespace wf
