#include "recognizer/sherpa_recognizer.h"

#include <sys/stat.h>

#include <exception>
#include <utility>

namespace wf {

namespace {
constexpr const char* modelFiles[] = {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"};
}

std::string SherpaRecognizer::runtimeVersion() { return SherpaOnnxGetVersionStr(); }

std::expected<SherpaRecognizer, std::string> SherpaRecognizer::load(const std::string& folder, int threads) {
  if (runtimeVersion() != sherpa::pinnedVersion)
    return std::unexpected("the speech runtime is version " + runtimeVersion() + ", not " + sherpa::pinnedVersion);
  for (const char* name : modelFiles) {
    struct stat st;
    if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return std::unexpected(std::string(name) + " is missing");
  }
  const std::string encoder = folder + "/encoder.int8.onnx";
  const std::string decoder = folder + "/decoder.int8.onnx";
  const std::string joiner = folder + "/joiner.int8.onnx";
  const std::string tokens = folder + "/tokens.txt";

  sherpa::OfflineRecognizerConfig config{};
  config.feat_config = {16000, 128};
  config.model_config.transducer = {encoder.c_str(), decoder.c_str(), joiner.c_str()};
  config.model_config.tokens = tokens.c_str();
  config.model_config.num_threads = threads;
  config.model_config.provider = "cpu";
  config.model_config.model_type = "nemo_transducer";
  config.decoding_method = "greedy_search";

  const sherpa::OfflineRecognizer* recognizer = nullptr;
  try {
    recognizer = SherpaOnnxCreateOfflineRecognizer(&config);
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
  if (!recognizer) return std::unexpected(std::string("the speech runtime refused it"));
  return SherpaRecognizer(recognizer);
}

SherpaRecognizer::SherpaRecognizer(SherpaRecognizer&& other) noexcept
    : recognizer_(std::exchange(other.recognizer_, nullptr)) {}

SherpaRecognizer::~SherpaRecognizer() {
  if (recognizer_) SherpaOnnxDestroyOfflineRecognizer(recognizer_);
}

std::string SherpaRecognizer::recognize(std::span<const float> samples) const {
  const sherpa::OfflineStream* stream = SherpaOnnxCreateOfflineStream(recognizer_);
  SherpaOnnxAcceptWaveformOffline(stream, 16000, samples.data(), static_cast<std::int32_t>(samples.size()));
  SherpaOnnxDecodeOfflineStream(recognizer_, stream);
  const sherpa::OfflineRecognizerResult* result = SherpaOnnxGetOfflineStreamResult(stream);
  std::string text = result && result->text ? result->text : "";
  if (result) SherpaOnnxDestroyOfflineRecognizerResult(result);
  SherpaOnnxDestroyOfflineStream(stream);
  return text;
}

}  // namespace wf
