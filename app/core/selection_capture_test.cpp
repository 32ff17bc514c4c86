/*
 * Runs SelectionCapture against a simulated application, a fake clipboard and a virtual clock, so
 * that the time of each poll can be checked exactly. A capture posts Command-C through the real
 * Keystrokes, the simulated application answers by writing to the fake clipboard now or later, and
 * advancing the scheduler runs the polls. The tests then compare the texts handed over, the
 * completion time and what is left on the clipboard.
 */
#include "app/core/selection_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/core/clipboard_restore.h"
#include "app/core/clipboard_states.h"
#include "app/core/simulated_application.h"
#include "platform/base/diagnostics.h"
#include "platform/fake/fake_workspace.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using test::clipboardStates;
using test::itemOf;
using test::SimulatedApplication;

// One capture with all it needs. The scheduler serves as both main queue and clock, so delayed
// copies and polls share one timeline. The simulated application and the completion keep a pointer
// into the fixture, so it has to stay where it was built until the scheduler is done.
struct CaptureFixture {
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  FakeKeySynthesizer keys;
  FakeWorkspace workspace;
  Keystrokes keystrokes{{.keys = keys, .pasteboard = pasteboard, .mainQueue = scheduler, .workspace = workspace}};
  SimulatedApplication application{keys, pasteboard, scheduler};
  std::optional<std::pair<std::string, std::string>> result;
  // Stays -1 until the completion runs; virtual time starts at 0.
  double completedAt = -1;

  explicit CaptureFixture(std::vector<PasteboardItem> before) : pasteboard(std::move(before)) {}

  void capture() {
    SelectionCapture::capture({.pasteboard = pasteboard, .keystrokes = keystrokes, .mainQueue = scheduler, .clock = scheduler},
                              [this](std::string selection, std::string previous) {
                                EXPECT_FALSE(result) << "completed twice";
                                result = {std::move(selection), std::move(previous)};
                                completedAt = scheduler.steadySeconds();
                              });
  }
};

TEST(SelectionCapture, EveryClipboardStateComesBackWhateverTheCopyGave) {
  struct Outcome {
    const char* name;
    std::optional<std::vector<PasteboardItem>> copied;
    double copyDelay;
    std::string selection;
    double completedAt;
  };
  // Polls fall on multiples of 0.02 s, so a copy landing at 0.25 is seen by the thirteenth, at
  // 0.26. The image is noticed at the first poll but has no text, so polling goes on to the
  // deadline at 0.3 before it is replaced.
  const Outcome outcomes[] = {
      {"text selected", std::vector{PasteboardItem::of(PasteboardType::string, "picked")}, 0, "picked", 0.02},
      {"rich selection", std::vector{itemOf({{"text/html", "<i>p</i>"}, {"text/plain", "p"}})}, 0, "p", 0.02},
      {"copy lands after 0.25 s", std::vector{PasteboardItem::of(PasteboardType::string, "late")}, 0.25, "late", 0.26},
      {"only an image copied", std::vector{itemOf({{"image/png", "NEW"}})}, 0, "", 0.3},
  };
  for (const auto& state : clipboardStates()) {
    for (const auto& outcome : outcomes) {
      SCOPED_TRACE(std::string(state.name) + " / " + outcome.name);
      CaptureFixture f(state.items);
      f.application.selection = outcome.copied;
      f.application.copyDelay = outcome.copyDelay;
      f.capture();
      // Checked before time moves: the key is posted inside the call, not by a delayed step.
      EXPECT_EQ(f.application.keysSeen(), std::vector<std::string>{"cmd-c"});
      f.scheduler.advance(1.0);
      ASSERT_TRUE(f.result);
      EXPECT_EQ(f.result->first, outcome.selection);
      EXPECT_EQ(f.result->second, state.plainText);
      EXPECT_NEAR(f.completedAt, outcome.completedAt, 1e-6);
      EXPECT_EQ(f.pasteboard.items(), state.items);
    }
  }
}

TEST(SelectionCapture, NothingCopiedLeavesTheClipboardUntouched) {
  for (const auto& state : clipboardStates()) {
    SCOPED_TRACE(state.name);
    CaptureFixture f(state.items);
    f.capture();
    // At 0.29 s fourteen polls have run, the last at 0.28; the remaining 0.01 s brings the
    // fifteenth, which gives up.
    f.scheduler.advance(SelectionCapture::deadline - 0.01);
    EXPECT_FALSE(f.result);
    f.scheduler.advance(0.01);
    ASSERT_TRUE(f.result);
    EXPECT_EQ(*f.result, (std::pair<std::string, std::string>{"", state.plainText}));
    // Equal items alone would not show a needless rewrite of the same content; the two counters
    // do.
    EXPECT_EQ(f.pasteboard.ownWrites(), 0);
    EXPECT_EQ(f.pasteboard.changeCount(), 0);
  }
}

TEST(SelectionCapture, ACopyAfterTheLastPollIsIgnoredAndNotUndone) {
  CaptureFixture f({PasteboardItem::of(PasteboardType::string, "old")});
  f.application.selectText("too late");
  // Lands at 0.305 s, just after the last poll at 0.3, when no step is left to notice it or put
  // "old" back.
  f.application.copyDelay = SelectionCapture::deadline + 0.005;
  f.capture();
  f.scheduler.advance(1.0);
  ASSERT_TRUE(f.result);
  EXPECT_EQ(f.result->first, "");
  EXPECT_EQ(f.pasteboard.string(), "too late");
  EXPECT_EQ(f.pasteboard.ownWrites(), 0);
}

TEST(SelectionCapture, TheCompletionNeverRunsInsideTheCall) {
  CaptureFixture f({});
  f.application.selectText("at once");
  f.capture();
  EXPECT_FALSE(f.result);
  // With no copy delay the text is on the clipboard before capture() returns, yet the result still
  // waits for the first poll.
  EXPECT_EQ(f.pasteboard.string(), "at once");
  f.scheduler.advance(SelectionCapture::pollInterval);
  ASSERT_TRUE(f.result);
  EXPECT_EQ(f.result->first, "at once");
  // The clipboard was empty: it is left empty.
  EXPECT_TRUE(f.pasteboard.items().empty());
}

// Its reads are one action's: an earlier clipboard whose holder does not
// answer costs one wait, after which neither the earlier text nor the
// selection is read; the copy stays, since what it replaced cannot be put
// back whole.
TEST(SelectionCapture, AClipboardThatDoesNotAnswerCostsOneWaitAndIsNotPutBack) {
  CaptureFixture f({});
  // Makes waits for a clipboard holder advance the virtual clock, so the time lost shows up in
  // completedAt.
  f.pasteboard.waitOn(f.scheduler);
  f.pasteboard.simulateOtherAppWrite({itemOf({{"text/html", "<b>held</b>"}, {"text/plain", "held"}})},
                                     {.listing = 0, .eachType = FakePasteboard::never});
  f.application.selectText("picked");
  DiagnosticCapture log;
  f.capture();
  f.scheduler.advance(1.0);
  ASSERT_TRUE(f.result);
  EXPECT_EQ(*f.result, (std::pair<std::string, std::string>{"", ""}));
  // The deadline is counted from the copy, which comes after the first read has used up the whole
  // allowance, so the two times add up. The polls find the allowance spent and add no wait of
  // their own.
  EXPECT_NEAR(f.completedAt, PasteboardReads::limit + SelectionCapture::deadline, 1e-6);
  EXPECT_DOUBLE_EQ(f.pasteboard.waitedSeconds(), PasteboardReads::limit);
  // This read is outside the capture's allowance, so it sees the copied text that the polls could
  // not read.
  EXPECT_EQ(f.pasteboard.string(), "picked");
  EXPECT_TRUE(log.contains(ClipboardRestore::unreadableLine));
}

}  // namespace
}  // namespace wf
