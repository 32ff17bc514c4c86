#pragma once
// Our own declarations of the few functions and structures of the speech
// runtime's C interface that the recognizer calls. The runtime ships no
// header; these follow its 1.13.4 release, whose structures we fill by
// layout. Every size and offset we rely on is checked below, and the
// program refuses to run against any other release (the layout changes
// between releases, and a mismatched layout fails quietly or worse).
//
// Members we do not set are left zero: the runtime reads zero and null as
// "use the default".
#include <cstddef>
#include <cstdint>

namespace wf::sherpa {

inline constexpr const char* pinnedVersion = "1.13.4";

struct FeatureConfig {
  std::int32_t sample_rate;
  std::int32_t feature_dim;
};

struct OfflineTransducerModelConfig {
  const char* encoder;
  const char* decoder;
  const char* joiner;
};

struct OfflineModelConfig {
  OfflineTransducerModelConfig transducer;
  unsigned char otherModels[72];
  const char* tokens;
  std::int32_t num_threads;
  std::int32_t debug;
  const char* provider;
  const char* model_type;
  unsigned char rest[376];
};

struct OfflineLMConfig {
  unsigned char opaque[16];
};

struct OfflineRecognizerConfig {
  FeatureConfig feat_config;
  OfflineModelConfig model_config;
  OfflineLMConfig lm_config;
  const char* decoding_method;
  std::int32_t max_active_paths;
  unsigned char rest[68];
};

struct OfflineRecognizerResult {
  const char* text;
  unsigned char timestamps[8];
  std::int32_t count;
  unsigned char rest[108];
};

static_assert(sizeof(FeatureConfig) == 8);
static_assert(offsetof(FeatureConfig, feature_dim) == 4);
static_assert(sizeof(OfflineTransducerModelConfig) == 24);
static_assert(offsetof(OfflineModelConfig, tokens) == 96);
static_assert(offsetof(OfflineModelConfig, num_threads) == 104);
static_assert(offsetof(OfflineModelConfig, debug) == 108);
static_assert(offsetof(OfflineModelConfig, provider) == 112);
static_assert(offsetof(OfflineModelConfig, model_type) == 120);
static_assert(sizeof(OfflineModelConfig) == 504);
static_assert(offsetof(OfflineRecognizerConfig, model_config) == 8);
static_assert(offsetof(OfflineRecognizerConfig, lm_config) == 512);
static_assert(offsetof(OfflineRecognizerConfig, decoding_method) == 528);
static_assert(offsetof(OfflineRecognizerConfig, max_active_paths) == 536);
static_assert(sizeof(OfflineRecognizerConfig) == 608);
static_assert(offsetof(OfflineRecognizerResult, count) == 16);
static_assert(sizeof(OfflineRecognizerResult) == 128);

// Opaque handles.
struct OfflineRecognizer;
struct OfflineStream;

}  // namespace wf::sherpa

extern "C" {
const char* SherpaOnnxGetVersionStr(void);
const wf::sherpa::OfflineRecognizer* SherpaOnnxCreateOfflineRecognizer(
    const wf::sherpa::OfflineRecognizerConfig* config);
void SherpaOnnxDestroyOfflineRecognizer(const wf::sherpa::OfflineRecognizer* recognizer);
const wf::sherpa::OfflineStream* SherpaOnnxCreateOfflineStream(const wf::sherpa::OfflineRecognizer* recognizer);
void SherpaOnnxDestroyOfflineStream(const wf::sherpa::OfflineStream* stream);
void SherpaOnnxAcceptWaveformOffline(const wf::sherpa::OfflineStream* stream, std::int32_t sample_rate,
                                     const float* samples, std::int32_t n);
void SherpaOnnxDecodeOfflineStream(const wf::sherpa::OfflineRecognizer* recognizer,
                                   const wf::sherpa::OfflineStream* stream);
const wf::sherpa::OfflineRecognizerResult* SherpaOnnxGetOfflineStreamResult(const wf::sherpa::OfflineStream* stream);
void SherpaOnnxDestroyOfflineRecognizerResult(const wf::sherpa::OfflineRecognizerResult* result);
}
