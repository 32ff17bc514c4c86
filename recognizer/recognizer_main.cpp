// wrenfold-recognizer: loads the speech model in the folder given as its
// argument and recognises the recordings the application sends it, over
// its standard input and output (one socket). `--version` prints the speech
// runtime's version and exits 0 only for the pinned one: the application
// offers dictation only when that works.
//
// The runtime may print to standard output; its lines are sent to standard
// error instead, so they can never be mistaken for frames.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "app/dictation/recognizer_frame.h"
#include "recognizer/sherpa_recognizer.h"

int main(int argc, char** argv) {
  using namespace wf;
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    const std::string version = SherpaRecognizer::runtimeVersion();
    std::printf("%s\n", version.c_str());
    return version == sherpa::pinnedVersion ? 0 : 3;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: wrenfold-recognizer MODEL-FOLDER | --version\n");
    return 2;
  }
  const int channel = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (channel < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;

  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  auto recognizer = SherpaRecognizer::load(argv[1], threads);
  if (!recognizer) {
    // Exiting says it too, when the application is no longer there to read it.
    (void)writeRecognizerFrame(channel, RecognizerFrame::Kind::failed, recognizer.error());
    return 1;
  }
  if (!writeRecognizerFrame(channel, RecognizerFrame::Kind::ready, SherpaRecognizer::runtimeVersion())) return 1;

  for (;;) {
    auto frame = readRecognizerFrame(STDIN_FILENO);
    if (!frame) return 1;
    if (!*frame) return 0;
    if ((*frame)->kind != RecognizerFrame::Kind::samples) {
      // As above: the exit reports it when the answer cannot be written.
      (void)writeRecognizerFrame(channel, RecognizerFrame::Kind::failed,
                                 "The recognizer was sent something else than a recording.");
      return 1;
    }
    const std::vector<float> samples = decodeSamples((*frame)->payload);
    if (!writeRecognizerFrame(channel, RecognizerFrame::Kind::text, recognizer->recognize(samples))) return 1;
  }
}
