#include "app/dictation/child_process_recognizer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/text.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

const std::string program = WF_RECOGNIZER_PROGRAM;
const std::string tinyModel = WF_TINY_MODEL_DIR;
const char* const modelFiles[] = {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx", "tokens.txt"};

std::vector<float> silence(double seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * 16000)); }

// One second with a loud noise burst in its middle half.
std::vector<float> noiseBurst() {
  std::vector<float> samples = silence(1);
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (std::size_t i = 4000; i < 12000; ++i) samples[i] = noise(generator);
  return samples;
}

// The tiny model copied into `dir`, with `change` applied to its files.
std::string modelCopy(const test::TempDir& dir, const std::function<void(std::string& name, std::string& bytes)>& change) {
  for (const char* file : modelFiles) {
    std::string name = file;
    std::string bytes = test::readFile(tinyModel + "/" + file);
    change(name, bytes);
    if (!name.empty()) dir.write("model/" + name, bytes);
  }
  return dir / "model";
}

TEST(ChildProcessRecognizerTest, SilenceGivesNothingAndNoiseGivesTheModelsOneWord) {
  auto recognizer = ChildProcessRecognizerLoader(program).load(tinyModel, {});
  ASSERT_TRUE(recognizer) << recognizer.error().reason;
  EXPECT_EQ((*recognizer)->recognize(silence(1), {}, {}), "");
  auto text = (*recognizer)->recognize(noiseBurst(), {}, {});
  ASSERT_TRUE(text);
  const auto words = splitAtWhiteSpace(*text);
  EXPECT_FALSE(words.empty());
  for (auto word : words) EXPECT_EQ(word, "yes");
  // The same input gives the same text.
  EXPECT_EQ((*recognizer)->recognize(noiseBurst(), {}, {}), text);
  EXPECT_EQ((*recognizer)->recognize({}, {}, {}), "");
}

// Models that cannot be loaded fail the load, whether the child reports it
// or dies of it, and never take this process down. The user is told what to
// do; the runtime's own words (file names, parser messages) go to the log.
TEST(ChildProcessRecognizerTest, ModelsThatCannotBeLoaded) {
  struct Case {
    const char* name;
    std::function<void(std::string&, std::string&)> change;
    // What the log line says went wrong.
    std::string logged;
  };
  const Case cases[] = {
      {"a missing file",
       [](std::string& name, std::string&) {
         if (name == "joiner.int8.onnx") name.clear();
       },
       "could not be loaded: joiner.int8.onnx is missing."},
      {"a truncated encoder",
       [](std::string& name, std::string& bytes) {
         if (name == "encoder.int8.onnx") bytes.resize(bytes.size() / 2);
       },
       "could not be loaded: Load model from "},
      {"a bad token list makes the runtime exit",
       [](std::string& name, std::string& bytes) {
         if (name == "tokens.txt") bytes = "<blk> 0\n\xe2\x96\x81yes 1\n\xe2\x96\x81no 2\n";
       },
       "could not be loaded: the recognizer failed (it exited with status 255)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string folder = modelCopy(dir, c.change);
    DiagnosticCapture log;
    auto recognizer = ChildProcessRecognizerLoader(program).load(folder, {});
    ASSERT_FALSE(recognizer);
    EXPECT_EQ(recognizer.error().reason,
              "The speech model could not be loaded. Delete the speech model and download it again.");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("[Wrenfold] The speech model in " + folder + " ")) << log.lines()[0];
    EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0];
  }
  EXPECT_TRUE(ChildProcessRecognizerLoader(program).load(tinyModel, {}));
}

TEST(ChildProcessRecognizerTest, AMissingProgramFailsCleanly) {
  auto recognizer = ChildProcessRecognizerLoader("/nonexistent/wrenfold-recognizer").load(tinyModel, {});
  ASSERT_FALSE(recognizer);
  EXPECT_EQ(recognizer.error().reason, "The speech recognizer could not be started: No such file or directory.");
}

// A child ended between two recordings (as the kernel's out-of-memory
// killer ends the largest process) is no longer reported as running, and the
// next recording starts another, telling its caller that it loads first.
TEST(ChildProcessRecognizerTest, AChildThatDiedWhileIdleIsReplacedByTheNextRecording) {
  auto recognizer = ChildProcessRecognizer::start(program, tinyModel);
  ASSERT_TRUE(recognizer);
  const pid_t first = *(*recognizer)->processIdentifier();
  EXPECT_TRUE((*recognizer)->isLoaded());
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  // Until it has died; reaping it is the recognizer's to do.
  siginfo_t died{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(first), &died, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE((*recognizer)->processIdentifier());
  EXPECT_FALSE((*recognizer)->isLoaded());

  std::vector<bool> loadsFirst;
  const auto starts = [&](bool loads) { loadsFirst.push_back(loads); };
  auto text = (*recognizer)->recognize(noiseBurst(), {}, starts);
  ASSERT_TRUE(text) << text.error().reason;
  EXPECT_TRUE(text->starts_with("yes"));
  const auto second = (*recognizer)->processIdentifier();
  ASSERT_TRUE(second);
  EXPECT_NE(*second, first);
  EXPECT_EQ(::kill(first, 0), -1) << "the dead child was not reaped";

  EXPECT_TRUE((*recognizer)->recognize(noiseBurst(), {}, starts));
  EXPECT_EQ((*recognizer)->processIdentifier(), second);
  EXPECT_EQ(loadsFirst, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace wf
