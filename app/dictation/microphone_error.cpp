#include "app/dictation/microphone_error.h"

namespace wf {

std::string MicrophoneError::description() const {
  switch (kind) {
    case Kind::noInput:
      return "No microphone input is available.";
    case Kind::audioSystem:
      return message;
  }
  return {};
}

}  // namespace wf
