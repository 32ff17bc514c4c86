#include "platform/base/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/standard_streams_capture.h"

namespace wf {
namespace {

TEST(Diagnostics, CapturePrefixesLinesAndNests) {
  DiagnosticCapture outer;
  logLine("outer");
  {
    DiagnosticCapture inner;
    logLine("inner");
    logRawLine("CapsLockRemapper: raw");
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"[Wrenfold] inner", "CapsLockRemapper: raw"}));
  }
  logLine("again");
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[Wrenfold] outer", "[Wrenfold] again"}));
  EXPECT_TRUE(outer.contains("again"));
  outer.clear();
  EXPECT_TRUE(outer.lines().empty());
}

TEST(Diagnostics, LinesFromSeveralThreadsAreAllKept) {
  DiagnosticCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) logLine("x");
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.lines().size(), 400u);
}

TEST(Diagnostics, PrintsEachLineToTheChosenStandardStream) {
  struct Case {
    const char* name;
    DiagnosticOutput output;
    bool toStandardError;
  };
  const Case cases[] = {
      {"the application's", DiagnosticOutput::standardOutput, false},
      {"the relay's", DiagnosticOutput::standardError, true},
  };
  const std::string printed = "[Wrenfold] hello\nCapsLockRemapper: raw\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setDiagnosticOutput(c.output);
    test::StandardStreamsCapture streams;
    logLine("hello");
    logRawLine("CapsLockRemapper: raw");
    streams.restore();
    setDiagnosticOutput(DiagnosticOutput::standardOutput);
    EXPECT_EQ(streams.standardOutput(), c.toStandardError ? "" : printed);
    EXPECT_EQ(streams.standardError(), c.toStandardError ? printed : "");
  }
}

}  // namespace
}  // namespace wf
