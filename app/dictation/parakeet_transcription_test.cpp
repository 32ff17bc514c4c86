// The downloaded Parakeet model on flite's speech: prints the word error
// rate and the real-time factor. Runs only where WRENFOLD_PARAKEET_DIR names
// a folder with the model's four files (the model is not downloaded for
// tests).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/dictation/child_process_recognizer.h"
#include "app/dictation/testing/spoken_sentences.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

TEST(ParakeetTranscriptionTest, TranscribesSpokenSentences) {
  const char* folder = std::getenv("WRENFOLD_PARAKEET_DIR");
  if (!folder || !*folder) GTEST_SKIP() << "WRENFOLD_PARAKEET_DIR does not name a downloaded model";
  test::TempDir dir;
  auto recognizer = ChildProcessRecognizer::start(WF_RECOGNIZER_PROGRAM, folder);
  ASSERT_TRUE(recognizer) << recognizer.error().reason;

  double errors = 0, audioSeconds = 0, processingSeconds = 0;
  for (const auto& text : test::testSentences()) {
    auto spoken = test::speak(text, dir.path());
    ASSERT_TRUE(spoken) << "flite could not speak: " << text;
    const auto began = std::chrono::steady_clock::now();
    auto heard = (*recognizer)->recognize(spoken->samples, {}, {});
    processingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(heard) << heard.error().reason;
    audioSeconds += spoken->samples.size() / 16000.0;
    const double rate = test::wordErrorRate(text, *heard);
    errors += rate;
    std::printf("%-66s | %s (WER %.2f)\n", text.c_str(), heard->c_str(), rate);
  }
  const double wer = errors / test::testSentences().size();
  std::printf("word error rate %.3f, real-time factor %.3f\n", wer, processingSeconds / audioSeconds);
  // A working recogniser gets most words of clear synthetic speech.
  EXPECT_LT(wer, 0.35);
}

TEST(WordErrorRateTest, CountsWordEdits) {
  EXPECT_EQ(test::wordErrorRate("The cat sat.", "the cat sat"), 0.0);
  EXPECT_NEAR(test::wordErrorRate("the cat sat on the mat", "the cat sit on mat"), 2.0 / 6, 1e-9);
  EXPECT_EQ(test::wordErrorRate("one two", ""), 1.0);
}

}  // namespace
}  // namespace wf
