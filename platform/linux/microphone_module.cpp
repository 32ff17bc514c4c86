#include "platform/linux/microphone_module.h"

#include "platform/linux/qt_audio_input.h"

extern "C" wf::AudioInput* wrenfoldMakeAudioInput() { return new wf::QtAudioInput(); }
