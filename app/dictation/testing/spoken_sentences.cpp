/*
 * Makes test speech and scores transcripts of it. A sentence goes through the flite program into a
 * WAV file, which is read back and resampled to the speech rate. Scoring splits both texts into
 * normalised words and counts the edits between them.
 */
#include "app/dictation/testing/spoken_sentences.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "app/dictation/speech_resampler.h"
#include "platform/fake/wav_file.h"
#include "platform/posix/posix_process_runner.h"

namespace wf::test {

namespace {

std::vector<std::string> words(const std::string& text) {
  std::string cleaned;
  // Other characters become spaces, so "dog." matches "dog", while the apostrophe keeps "don't"
  // one word. The unsigned char matters because std::isalnum is undefined for negative values.
  for (unsigned char c : text) cleaned += std::isalnum(c) || c == '\'' ? static_cast<char>(std::tolower(c)) : ' ';
  std::istringstream in(cleaned);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

}  // namespace

const std::vector<std::string>& testSentences() {
  static const std::vector<std::string> sentences = {
      "The quick brown fox jumps over the lazy dog.",
      "Please send the meeting notes to the whole team before noon.",
      "My favourite colour is blue and I like to walk by the river.",
      "Remember to buy milk, bread and three apples on the way home.",
      "The weather today is sunny with a light breeze from the west.",
  };
  return sentences;
}

std::optional<SpokenSentence> speak(const std::string& text, const std::string& folder) {
  // Naming the file by the text's hash keeps different sentences apart in one folder.
  const std::string path = folder + "/spoken-" + std::to_string(std::hash<std::string>{}(text)) + ".wav";
  PosixProcessRunner runner;
  auto ran = runner.run("/usr/bin/flite", {"-voice", "rms", "-t", text, "-o", path});
  if (!ran || !ran->succeeded()) return std::nullopt;
  auto wav = WavFile::read(path);
  if (!wav || wav->channelCount != 1) return std::nullopt;
  auto samples = resampleForSpeech(wav->samples, wav->sampleRate);
  if (!samples) return std::nullopt;
  return SpokenSentence{text, std::move(*samples)};
}

// Keeps a single row of the edit distance table, where row[j] is the cost of turning the reference
// words so far into the first j hypothesis words. For "the quick fox" against "the fox" the row
// goes from 0 1 2 through 1 0 1 and 2 1 1 to 3 2 1, so the rate is 1/3. Extra words can push it
// above 1.
double wordErrorRate(const std::string& reference, const std::string& hypothesis) {
  const auto ref = words(reference);
  const auto hyp = words(hypothesis);
  std::vector<std::size_t> row(hyp.size() + 1);
  for (std::size_t j = 0; j <= hyp.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= ref.size(); ++i) {
    // Saves the previous row's left neighbour before it is overwritten; a match or substitution
    // builds on it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= hyp.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (ref[i - 1] == hyp[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return ref.empty() ? (hyp.empty() ? 0.0 : 1.0) : static_cast<double>(row[hyp.size()]) / ref.size();
}

}  // namespace wf::test
