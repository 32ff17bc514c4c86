#pragma once
// The speech model's fixed facts and the texts that name them: where it is
// kept and fetched from, how large it is, how much room a download needs,
// and its credits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// The model's folder inside the models directory.
inline constexpr std::string_view modelFolderName = "parakeet-tdt-0.6b-v3";
// The model hub's repository of the converted model.
inline constexpr std::string_view modelRepository = "csukuangfj/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8";
// The four files together, in bytes and in MB (10^6 bytes).
inline constexpr std::int64_t modelDownloadBytes = 670'478'772;
inline constexpr double modelDownloadSize = 670.478772;
// The size as buttons and the requirement line show it: the status line's
// total, rounded the same way.
inline constexpr std::string_view modelDownloadSizeLabel = "670 MB";
// The least free space with which a download starts.
inline constexpr std::int64_t modelRequiredFreeSpace = 800'000'000;

// The line under the model's status.
std::string_view dictationRequirementText();

// Why a download cannot start: none when the free space is unknown or
// enough.
std::optional<std::string> modelDiskSpaceMessage(std::optional<std::int64_t> freeBytes);

// Why the model failed to load, in the user's words and with the way out;
// what the runtime said goes to the log.
inline constexpr std::string_view modelLoadFailedText =
    "The speech model could not be loaded. Delete the speech model and download it again.";
// The same for a load stopped at its deadline.
std::string_view modelLoadTimeoutText();
// Why one recording got no text when the recognizer was stopped at its
// deadline.
inline constexpr std::string_view recognitionTimeoutText = "The speech recognizer took too long and was stopped.";

// One line of Markdown with links, for the dictation settings.
std::string_view modelCreditsMarkdown();

// Plain text for the acknowledgements.
std::string_view modelCreditsText();

}  // namespace wf
