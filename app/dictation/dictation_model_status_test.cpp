/*
 * Checks the status table, the status lines and the texts on disk space, requirements and credits.
 * It uses plain values, with no store, queue or file. Most tests walk a list of cases under
 * SCOPED_TRACE, so a failure names the row it came from.
 */
#include "app/dictation/dictation_model_status.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/dictation/dictation_model_texts.h"

namespace wf {
namespace {

using S = DictationModelStatus;
using E = DictationModelEvent;

// Each row applies one event to one status. The rows before the inner comment cover each move of
// the table, those after it a selection of pairs that must leave the status alone. A new move in
// applying() needs a row here.
TEST(DictationModelStatusTest, Transitions) {
  struct Case {
    const char* name;
    S before;
    E event;
    S after;
  };
  const Case cases[] = {
      {"no model, too little space", S::notDownloaded(), E::insufficientSpace("full"), S::failed("full")},
      {"no model, download starts", S::notDownloaded(), E::downloadStarted(), S::downloading(0)},
      {"progress", S::downloading(0.1), E::progress(0.6), S::downloading(0.6)},
      {"progress above one is held at one", S::downloading(0.1), E::progress(1.4), S::downloading(1)},
      {"progress below zero is held at zero", S::downloading(0.1), E::progress(-0.2), S::downloading(0)},
      {"download fails", S::downloading(0.5), E::failed("gone"), S::failed("gone")},
      {"download ends", S::downloading(1), E::downloadFinished(), S::preparing()},
      {"failed, still too little space", S::failed("a"), E::insufficientSpace("b"), S::failed("b")},
      {"failed, download again", S::failed("a"), E::downloadStarted(), S::downloading(0)},
      {"failed, deleted", S::failed("a"), E::deleted(), S::notDownloaded()},
      {"failed, files stay", S::failed("a"), E::deleteFailed("b"), S::failed("b")},
      {"preparation fails", S::preparing(), E::failed("bad"), S::failed("bad")},
      {"preparation ends", S::preparing(), E::loadFinished(), S::ready()},
      {"preparation dropped", S::preparing(), E::loadCancelled(), S::ready()},
      {"ready, preparation starts", S::ready(), E::loadStarted(), S::preparing()},
      {"ready, deleted", S::ready(), E::deleted(), S::notDownloaded()},
      {"ready, files stay", S::ready(), E::deleteFailed("busy"), S::failed("busy")},
      // Pairs the table leaves alone.
      {"progress after a failure is ignored", S::failed("a"), E::progress(0.5), S::failed("a")},
      {"a failure while ready is ignored", S::ready(), E::failed("x"), S::ready()},
      {"preparing, another preparation", S::preparing(), E::loadStarted(), S::preparing()},
      {"no model, deleted", S::notDownloaded(), E::deleted(), S::notDownloaded()},
      {"downloading, space message", S::downloading(0.2), E::insufficientSpace("x"), S::downloading(0.2)},
      {"ready, download again", S::ready(), E::downloadStarted(), S::ready()},
      {"downloading, files stay", S::downloading(0.2), E::deleteFailed("x"), S::downloading(0.2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This compares kind, fraction and reason together. Comparing the doubles exactly is fine,
    // since applying() passes a fraction such as 0.6 through unchanged or replaces it with exactly
    // 0 or 1.
    EXPECT_EQ(c.before.applying(c.event), c.after);
  }
}

// Holds the wording letter by letter, and with it the two ways of shortening a number: the
// percentage is cut, the megabytes are rounded.
TEST(DictationModelStatusTest, StatusLines) {
  struct Case {
    const char* name;
    S status;
    const char* text;
  };
  const Case cases[] = {
      {"half way", S::downloading(0.5), "Downloading 50 % (335 of 670 MB)"},
      {"the percentage is cut, not rounded", S::downloading(0.999), "Downloading 99 % (670 of 670 MB)"},
      {"started", S::downloading(0), "Downloading 0 % (0 of 670 MB)"},
      {"failed", S::failed("The server answered 404 for tokens.txt."),
       "Failed: The server answered 404 for tokens.txt."},
      {"not downloaded", S::notDownloaded(), "Not downloaded"},
      {"preparing", S::preparing(), "Preparing for this computer, once (about 45 s)"},
      {"ready", S::ready(), "Ready"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.status.text(), c.text);
  }
}

// The limit is 800'000'000 bytes, with a megabyte counted as 1'000'000 bytes. The free space is
// cut to whole megabytes, so one byte short reads 799 MB; rounded, the message would claim that
// 800 MB are needed and 800 MB are there.
TEST(DictationModelTextsTest, DiskSpaceMessage) {
  struct Case {
    const char* name;
    // Empty when the free space could not be found out. That gives no message, so an unknown
    // figure does not stop a download.
    std::optional<std::int64_t> freeBytes;
    // Empty when the download may go ahead.
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"unknown free space", std::nullopt, std::nullopt},
      {"exactly enough", 800'000'000, std::nullopt},
      {"one byte short",
       799'999'999,
       "Not enough disk space: the download needs 800 MB free, and this computer has 799 MB."},
      {"nearly full", 999'999, "Not enough disk space: the download needs 800 MB free, and this computer has 0 MB."},
      {"negative counts as none", -5,
       "Not enough disk space: the download needs 800 MB free, and this computer has 0 MB."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are optionals, so a missing message and a wrong one both fail here.
    EXPECT_EQ(modelDiskSpaceMessage(c.freeBytes), c.message);
  }
}

// The requirement and the short credits are compared whole, links included. The long credits text
// is checked at its beginning and at two later places.
TEST(DictationModelTextsTest, RequirementAndCredits) {
  EXPECT_EQ(dictationRequirementText(),
            "Needs a 64-bit PC and 670 MB of free disk space. Your computer prepares the model once, in about 45 "
            "seconds.");
  EXPECT_EQ(modelCreditsMarkdown(),
            "Speech model: [Parakeet TDT 0.6B v3 by NVIDIA](https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3), "
            "[converted to ONNX by csukuangfj]"
            "(https://huggingface.co/csukuangfj/sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8), licensed under "
            "[CC BY 4.0](https://creativecommons.org/licenses/by/4.0/). Speech recognition by "
            "[sherpa-onnx](https://github.com/k2-fsa/sherpa-onnx) (Apache License 2.0).");
  // Copied into a string of its own, which the checks below search.
  const std::string credits(modelCreditsText());
  EXPECT_TRUE(credits.starts_with("Parakeet TDT 0.6B v3\nCreated by NVIDIA: "
                                  "https://huggingface.co/nvidia/parakeet-tdt-0.6b-v3\n"));
  // The blank line before the name shows that the second component starts its own paragraph.
  EXPECT_NE(credits.find("\n\nsherpa-onnx, by "), std::string::npos);
  EXPECT_NE(credits.find("Apache License 2.0 (full text below)\n"), std::string::npos);
}

}  // namespace
}  // namespace wf
