#pragma once
// Test speech: sentences spoken by flite's "rms" voice (which generic
// recognisers understand far better than espeak-ng's), at 16 kHz, and the
// word error rate of a transcript.
#include <optional>
#include <string>
#include <vector>

namespace wf::test {

struct SpokenSentence {
  std::string text;
  std::vector<float> samples;  // 16 kHz mono
};

// The sentences the recognition checks use.
const std::vector<std::string>& testSentences();

// `text` spoken into a WAV file in `folder`; none when flite is missing or
// fails.
std::optional<SpokenSentence> speak(const std::string& text, const std::string& folder);

// Word-level edit distance divided by the reference's word count; case and
// punctuation are ignored.
double wordErrorRate(const std::string& reference, const std::string& hypothesis);

}  // namespace wf::test
