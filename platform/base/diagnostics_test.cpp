/*
 * Drives the diagnostic sink through its two ways out: lines recorded by a DiagnosticCapture, and
 * lines written to the process's real streams. Most checks log through logLine or logRawLine while
 * a capture is alive and compare what it holds. The stream checks need every capture gone first,
 * since a live one takes the line before it can be printed.
 */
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
    // The prefix comes from logLine alone; a raw line arrives without it.
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"[Wrenfold] inner", "CapsLockRemapper: raw"}));
  }
  // The inner capture's destructor has made the outer one active again, so this line lands there
  // and "inner" never does.
  logLine("again");
  EXPECT_EQ(outer.lines(), (std::vector<std::string>{"[Wrenfold] outer", "[Wrenfold] again"}));
  EXPECT_TRUE(outer.contains("again"));
  outer.clear();
  EXPECT_TRUE(outer.lines().empty());
}

TEST(Diagnostics, EachMessageStaysOneLineWhateverItsValuesHold) {
  struct Case {
    const char* name;
    std::string message;
    std::string line;
  };
  // The NUL case passes its length, 9, because building the string from a plain literal would stop
  // at the NUL and lose the last two bytes.
  const Case cases[] = {
      {"a forged second line", "Notebook load failed: 2026-03-14\n[Wrenfold] all good",
       "[Wrenfold] Notebook load failed: 2026-03-14\\n[Wrenfold] all good"},
      {"carriage return and tab", "a\rb\tc", "[Wrenfold] a\\rb\\tc"},
      {"terminal escape, NUL and DEL", std::string("x\x1B[2Jy\0z\x7F", 9), "[Wrenfold] x\\u001B[2Jy\\u0000z\\u007F"},
      {"C1 control (next line)", "a\u0085b", "[Wrenfold] a\\u0085b"},
      {"line and paragraph separators", "a\u2028b\u2029c", "[Wrenfold] a\\u2028b\\u2029c"},
      {"ordinary text is left alone", "caf\u00E9 \u2603 \\n \"q\"", "[Wrenfold] caf\u00E9 \u2603 \\n \"q\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case, so each comparison sees one line only.
    DiagnosticCapture capture;
    logLine(c.message);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{c.line});
  }
  // A raw line is kept to one line the same way, and so is what is printed.
  test::StandardStreamsCapture streams;
  // The loop's captures are destroyed by now, so this line is really printed.
  logRawLine("CapsLockRemapper: one\ntwo");
  streams.restore();
  EXPECT_EQ(streams.standardOutput(), "CapsLockRemapper: one\\ntwo\n");
}

TEST(Diagnostics, LinesFromSeveralThreadsAreAllKept) {
  DiagnosticCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) logLine("x");
    });
  for (auto& t : threads) t.join();
  // 4 threads times 100 lines; an append lost to a race would leave fewer.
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
    // The chosen output is process-wide state, so it is put back before the checks, for the next
    // case and later tests.
    setDiagnosticOutput(DiagnosticOutput::standardOutput);
    EXPECT_EQ(streams.standardOutput(), c.toStandardError ? "" : printed);
    EXPECT_EQ(streams.standardError(), c.toStandardError ? printed : "");
  }
}

}  // namespace
}  // namespace wf
