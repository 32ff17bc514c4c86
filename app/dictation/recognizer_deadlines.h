#pragma once
// How long the recognizer may take before the model store stops it: a
// recognizer process that hangs (stopped, or stuck in the runtime) would
// otherwise hold the model in "preparing", or keep a recording and every
// later one waiting, until the application quits.
//
// Derived from a model of the real one's size, since the real model cannot
// be fetched where this was measured: scripts/make-sized-transducer.py (the
// tiny test model carrying 655 MB of int8 matrix products of the real
// encoder's sizes), wrenfold-recognizer pinned to two cores with taskset
// on a shared eight-core machine at a load average of 20 to 25. Loading
// took 51 to 64 s (13 to 15 s of processor time); recognising took 3.2 s
// for 10 s of audio and 18.6 s for 120 s. The deadlines leave a margin of
// about three times the loaded figures, for a slower disk and processor
// and for the real model's larger graph.
#include <cstddef>

namespace wf {

inline constexpr double recognizerLoadDeadlineSeconds = 180;
inline constexpr double recognitionDeadlineBaseSeconds = 30;
inline constexpr double recognitionDeadlinePerAudioSecond = 1;

// The deadline for recognising `sampleCount` samples at 16 kHz; with the
// load's own when the recognizer has to load the model again first.
constexpr double recognitionDeadlineSeconds(std::size_t sampleCount, bool loadsFirst) {
  return recognitionDeadlineBaseSeconds +
         recognitionDeadlinePerAudioSecond * static_cast<double>(sampleCount) / 16000.0 +
         (loadsFirst ? recognizerLoadDeadlineSeconds : 0);
}

}  // namespace wf
