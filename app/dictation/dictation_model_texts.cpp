/*
 * Builds the sentences about the speech model that carry figures or links. Texts that take no
 * argument are assembled on the first call, kept in a function-local static and returned as views,
 * so the characters outlive the call. The disk space message depends on its argument and is built
 * afresh each time.
 */
#include "app/dictation/dictation_model_texts.h"

#include <algorithm>

#include "app/dictation/recognizer_deadlines.h"

namespace wf {

namespace {
constexpr std::string_view modelPage = "https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3";
constexpr std::string_view convertedModelPage =
    "https://huggingface.co/csukuangfj/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8";
constexpr std::string_view licencePage = "https://creativecommons.org/licenses/by/4.0/";
constexpr std::string_view recognizerPage = "https://github.com/k2-fsa/sherpa-onnx";
}  // namespace

std::string_view dictationRequirementText() {
  static const std::string text = "Needs a 64-bit PC and " + std::string(modelDownloadSizeLabel) +
                                  " of free disk space. Your computer prepares the model once, in about 45 seconds.";
  return text;
}

std::optional<std::string> modelDiskSpaceMessage(std::optional<std::int64_t> freeBytes) {
  // Exactly 800,000,000 free bytes is enough; one byte less gives a message.
  if (!freeBytes || *freeBytes >= modelRequiredFreeSpace) return std::nullopt;
  // The division drops the remainder, so 799,999,999 bytes reads as 799 MB and a refusal cannot
  // show the same figure as the need. A negative count reads as 0 MB.
  const std::int64_t megabytes = std::max<std::int64_t>(*freeBytes, 0) / 1'000'000;
  return "Not enough disk space: the download needs " + std::to_string(modelRequiredFreeSpace / 1'000'000) +
         " MB free, and this computer has " + std::to_string(megabytes) + " MB.";
}

std::string_view modelLoadTimeoutText() {
  // The cast drops any part of a minute: a deadline of 150 seconds would read as 2 minutes.
  static const std::string text = "The speech model did not load within " +
                                  std::to_string(static_cast<int>(recognizerLoadDeadlineSeconds / 60)) +
                                  " minutes. Delete the speech model and download it again.";
  return text;
}

std::string_view modelCreditsMarkdown() {
  static const std::string text = "Speech model: [Parakeet TDT 0.6B v3 by NVIDIA](" + std::string(modelPage) +
                                  "), [converted to ONNX by csukuangfj](" + std::string(convertedModelPage) +
                                  "), licensed under [CC BY 4.0](" + std::string(licencePage) +
                                  "). Speech recognition by [sherpa-onnx](" + std::string(recognizerPage) +
                                  ") (Apache License 2.0).";
  return text;
}

std::string_view modelCreditsText() {
  // Adjacent literals are joined before any + is applied, so a + is needed only where a
  // std::string meets a literal.
  static const std::string text =
      "Parakeet TDT 0.6B v3\n"
      "Created by NVIDIA: " + std::string(modelPage) + "\n"
      "Converted to ONNX by csukuangfj: " + std::string(convertedModelPage) + "\n"
      "Licensed under Creative Commons Attribution 4.0 International (CC BY 4.0):\n" +
      std::string(licencePage) + "\n"
      "Wrenfold downloads the converted model and uses it to turn your speech into text on this computer.\n"
      "The model comes without warranties of any kind; section 5 of the licence applies.\n"
      "\n"
      "sherpa-onnx, by the Next-gen Kaldi team: " + std::string(recognizerPage) + "\n"
      "Apache License 2.0 (full text below)\n"
      "It includes ONNX Runtime (MIT License), OpenFst (Apache License 2.0) and espeak-ng (GNU General Public "
      "License 3.0 or later).";
  return text;
}

}  // namespace wf
