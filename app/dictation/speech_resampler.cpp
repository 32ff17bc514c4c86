/*
 * Resamples a whole recording in one soxr call, after returning early for input that needs no
 * conversion.
 */
#include "app/dictation/speech_resampler.h"

#include <soxr.h>

#include <cmath>

namespace wf {

std::expected<std::vector<float>, ResampleError> resampleForSpeech(std::span<const float> samples, double fromRate) {
  if (fromRate == speechSampleRate || samples.empty()) return std::vector<float>(samples.begin(), samples.end());
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(fromRate > 0)) return std::unexpected(ResampleError{"The recording has no sample rate."});
  // Rounded up with 16 samples to spare: 480 samples at 48 kHz get room for 160 + 16, later cut to
  // what soxr produced.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(samples.size() * speechSampleRate / fromRate)) + 16);
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  std::size_t produced = 0;
  soxr_error_t error = soxr_oneshot(fromRate, speechSampleRate, 1, samples.data(), samples.size(), nullptr,
                                    out.data(), out.size(), &produced, &io, &quality, nullptr);
  if (error) return std::unexpected(ResampleError{error});
  out.resize(produced);
  return out;
}

}  // namespace wf
