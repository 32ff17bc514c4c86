#include "platform/pasteboard.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/manual_scheduler.h"

namespace wf {
namespace {

using Answers = FakePasteboard::Answers;
constexpr double never = FakePasteboard::never;

PasteboardItem richCopy(std::string text) {
  PasteboardItem item;
  item.setData(PasteboardType::html, "<p>" + text + "</p>");
  item.setData(PasteboardType::string, text);
  item.setData("image/png", "PNG");
  return item;
}

struct PasteboardReadsTest : testing::Test {
  PasteboardReadsTest() {
    clipboard.waitOn(scheduler);
    primary.waitOn(scheduler);
  }
  ManualScheduler scheduler;
  FakePasteboard clipboard;
  FakePasteboard primary;
};

// Every kind of read of a holder that lists its types and then does not
// answer: the read waits what the action has left, once, and the reads
// after it ask nobody and answer at once with nothing.
TEST_F(PasteboardReadsTest, AHolderThatDoesNotAnswerCostsOneWaitInAll) {
  struct Case {
    const char* name;
    std::function<bool(const PasteboardReads&)> read;  // whether it found nothing
  };
  const Case cases[] = {
      {"a snapshot", [&](const PasteboardReads& r) { return !clipboard.items(r).whole; }},
      {"the text", [&](const PasteboardReads& r) { return !clipboard.string(r); }},
      {"one type", [&](const PasteboardReads& r) { return !clipboard.data(PasteboardType::html, r); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clipboard.simulateOtherAppWrite({richCopy("hung"), richCopy("second item")}, {.listing = 0, .eachType = never});
    const int requestsBefore = clipboard.requestsToOthers();
    const double start = scheduler.steadySeconds();
    PasteboardReads action;
    EXPECT_TRUE(c.read(action));
    // The list of types, then the first type asked for, which never came.
    EXPECT_EQ(clipboard.requestsToOthers(), requestsBefore + 2);
    EXPECT_DOUBLE_EQ(scheduler.steadySeconds() - start, PasteboardReads::limit);
    EXPECT_TRUE(action.timedOut());

    // The same action reads again; a later one (the next key press) too.
    EXPECT_TRUE(c.read(action));
    PasteboardReads nextAction;
    EXPECT_TRUE(c.read(nextAction));
    EXPECT_EQ(clipboard.requestsToOthers(), requestsBefore + 2);
    EXPECT_DOUBLE_EQ(scheduler.steadySeconds() - start, PasteboardReads::limit);
    EXPECT_FALSE(nextAction.timedOut()) << "the next action keeps its time for other holders";
  }
}

TEST_F(PasteboardReadsTest, ANewCopyIsAskedAgainEvenFromTheSameHolder) {
  clipboard.simulateOtherAppCopy("hung", {.listing = 0, .eachType = never});
  EXPECT_EQ(clipboard.string(PasteboardReads()), std::nullopt);
  clipboard.simulateOtherAppCopy("answers now");
  EXPECT_EQ(clipboard.string(PasteboardReads()), "answers now");
}

TEST_F(PasteboardReadsTest, SlowAnswersShareTheActionsTime) {
  // Each type comes 2 s after it is asked for: two of three fit.
  clipboard.simulateOtherAppWrite({richCopy("slow")}, {.listing = 0, .eachType = 2});
  PasteboardReads action;
  const PasteboardContents contents = clipboard.items(action);
  EXPECT_FALSE(contents.whole);
  ASSERT_EQ(contents.items.size(), 1u);
  EXPECT_EQ(contents.items[0].types(), (std::vector<std::string>{"text/html", "text/plain"}));
  EXPECT_DOUBLE_EQ(clipboard.waitedSeconds(), PasteboardReads::limit);

  // Within the time, slow answers are answers, and what they took is gone.
  clipboard.simulateOtherAppWrite({PasteboardItem::of(PasteboardType::string, "slow")}, {.listing = 1, .eachType = 1});
  PasteboardReads another;
  EXPECT_EQ(clipboard.items(another), (PasteboardContents{{PasteboardItem::of(PasteboardType::string, "slow")}, true}));
  EXPECT_DOUBLE_EQ(another.remaining(), PasteboardReads::limit - 2);
  EXPECT_EQ(clipboard.string(another), "slow");
  EXPECT_DOUBLE_EQ(another.remaining(), PasteboardReads::limit - 4);
  EXPECT_FALSE(another.timedOut());
}

// One action reads both selections (a save in a browser): the second,
// left no time by the first, asks its holder nothing and holds nothing
// against it.
TEST_F(PasteboardReadsTest, OneActionsReadsOfEveryPasteboardShareItsTime) {
  clipboard.simulateOtherAppCopy("hung", {.listing = 0, .eachType = never});
  primary.simulateOtherAppCopy("selected words");
  PasteboardReads action;
  EXPECT_EQ(clipboard.string(action), std::nullopt);
  EXPECT_EQ(primary.items(action), (PasteboardContents{{}, false}));
  EXPECT_EQ(primary.string(action), std::nullopt);
  EXPECT_EQ(primary.requestsToOthers(), 0);
  EXPECT_DOUBLE_EQ(scheduler.steadySeconds(), PasteboardReads::limit);

  EXPECT_EQ(primary.string(PasteboardReads()), "selected words");
}

TEST_F(PasteboardReadsTest, OurOwnContentsAreReadWhateverTheActionHasLeft) {
  clipboard.simulateOtherAppCopy("hung", {.listing = never, .eachType = never});
  PasteboardReads action;
  EXPECT_EQ(clipboard.items(action), (PasteboardContents{{}, false}));
  clipboard.clearContents();
  clipboard.setString("ours");
  EXPECT_EQ(clipboard.string(action), "ours");
  EXPECT_EQ(clipboard.items(action), (PasteboardContents{{PasteboardItem::of(PasteboardType::string, "ours")}, true}));
  EXPECT_EQ(clipboard.requestsToOthers(), 1);
}

TEST_F(PasteboardReadsTest, WorkThatFellDueWhileAReadWaitedRunsLate) {
  std::vector<double> ranAt;
  scheduler.asyncAfter(1, [&] { ranAt.push_back(scheduler.steadySeconds()); });
  scheduler.asyncAfter(0, [&] {
    clipboard.simulateOtherAppCopy("hung", {.listing = 0, .eachType = never});
    (void)clipboard.string(PasteboardReads());
  });
  scheduler.advance(2);
  EXPECT_EQ(ranAt, std::vector<double>{PasteboardReads::limit});
}

}  // namespace
}  // namespace wf
