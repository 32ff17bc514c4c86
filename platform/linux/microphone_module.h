#pragma once
// The microphone as a module of the program (wrenfold-microphone.so beside
// it): QtAudioInput with Qt Multimedia (which pulls in PulseAudio, Qt
// Network and the sound file codecs), loaded when the microphone is first
// asked about, by a DeferredAudioInput.
#include "platform/audio_input.h"

namespace wf {

struct MicrophoneModule {
  static constexpr const char* fileName = "wrenfold-microphone.so";
  static constexpr const char* entryName = "wrenfoldMakeAudioInput";
};

}  // namespace wf

// The module's entry point: a new QtAudioInput, owned by the caller. Main
// thread, with the QApplication made.
extern "C" wf::AudioInput* wrenfoldMakeAudioInput();
