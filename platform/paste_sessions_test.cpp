#include "platform/paste_sessions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_pasteboard.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/case_name.h"

namespace wf {
namespace {

// One step of a session script at a virtual time: paste a text, the
// receiving application reads the clipboard, someone else copies, or a
// check of the clipboard's text.
struct Step {
  enum class Kind { paste, read, otherCopy, lateNotice, expect };
  double at;
  Kind kind;
  std::string text;  // paste, otherCopy: the text; expect: the clipboard's text
};

Step paste(double at, std::string text) { return {at, Step::Kind::paste, std::move(text)}; }
Step read(double at) { return {at, Step::Kind::read, {}}; }
Step otherCopy(double at, std::string text) { return {at, Step::Kind::otherCopy, std::move(text)}; }
Step lateNotice(double at) { return {at, Step::Kind::lateNotice, {}}; }
Step expect(double at, std::string text) { return {at, Step::Kind::expect, std::move(text)}; }

struct Case {
  const char* name;
  bool reportsReads;
  std::vector<Step> steps;
  // What the receiving application got at each read.
  std::vector<std::string> reads;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PasteSessionsTest : public testing::TestWithParam<Case> {};

TEST_P(PasteSessionsTest, PutsTheUsersClipboardBackOnceThePasteIsTaken) {
  const Case& c = GetParam();
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  pasteboard.setReportsPasteReads(c.reportsReads);
  pasteboard.simulateOtherAppCopy("user's text");
  PasteSessions sessions(pasteboard, scheduler);
  std::vector<std::string> reads;

  for (const auto& step : c.steps) {
    if (step.at > scheduler.steadySeconds()) scheduler.advance(step.at - scheduler.steadySeconds());
    switch (step.kind) {
      case Step::Kind::paste:
        sessions.run(
            [&] {
              pasteboard.clearContents();
              pasteboard.setString(step.text);
            },
            [] {});
        break;
      case Step::Kind::read:
        reads.push_back(pasteboard.string().value_or(""));
        pasteboard.simulatePasteRead();
        break;
      case Step::Kind::otherCopy:
        pasteboard.simulateOtherAppCopy(step.text);
        break;
      case Step::Kind::lateNotice:
        pasteboard.simulateLateChangeNotice();
        break;
      case Step::Kind::expect:
        EXPECT_EQ(pasteboard.string(), step.text) << "at " << step.at;
        break;
    }
  }
  EXPECT_EQ(reads, c.reads);
  scheduler.advance(5);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

const Case cases[] = {
    {"restored after the first read and the grace",
     true,
     {paste(0, "2024-05-06"), read(0.002), expect(0.0519, "2024-05-06"), expect(0.052, "user's text")},
     {"2024-05-06"}},
    {"a busy application that reads after 0.3 s still gets our text",
     true,
     {paste(0, "2024-05-06"), expect(0.299, "2024-05-06"), read(0.3), expect(0.3499, "2024-05-06"),
      expect(0.35, "user's text")},
     {"2024-05-06"}},
    {"restored after the fallback when nothing reads",
     true,
     {paste(0, "x"), expect(0.999, "x"), expect(1.0, "user's text")},
     {}},
    {"later reads of the same paste do not move the restore",
     true,
     {paste(0, "x"), read(0.01), read(0.05), expect(0.0599, "x"), expect(0.06, "user's text")},
     {"x", "x"}},
    {"overlapping pastes keep the user's contents and only the newest restores",
     true,
     {paste(0, "first"), read(0.01), paste(0.03, "second"), expect(0.07, "second"), read(0.5),
      expect(0.5499, "second"), expect(0.55, "user's text")},
     {"first", "second"}},
    {"shortcuts chained in one hold each paste their own text, in turn",
     true,
     {paste(0, "first"), paste(0.001, "second"), read(0.002), expect(0.0519, "first"), expect(0.052, "second"),
      read(0.06), expect(0.1099, "second"), expect(0.11, "user's text")},
     {"first", "second"}},
    {"a waiting paste still starts when the one before is never read",
     true,
     {paste(0, "first"), paste(0.001, "second"), expect(0.999, "first"), expect(1.0, "second"), read(1.01),
      expect(1.06, "user's text")},
     {"second"}},
    {"a copy made after our write stays",
     true,
     {paste(0, "x"), read(0.01), otherCopy(0.02, "copied just now"), expect(2, "copied just now")},
     {"x"}},
    {"a late notice of an earlier change does not keep our text",
     true,
     {paste(0, "x"), lateNotice(0.001), read(0.01), expect(0.06, "user's text")},
     {"x"}},
    {"a session after the restore takes a new snapshot",
     true,
     {paste(0, "x"), read(0.01), expect(0.06, "user's text"), otherCopy(0.1, "newer"), paste(0.2, "y"),
      read(0.21), expect(0.26, "newer")},
     {"x", "y"}},
    {"without reads the clipboard comes back after a fixed delay",
     false,
     {paste(0, "x"), read(0.002), expect(0.0999, "x"), expect(0.1, "user's text")},
     {"x"}},
    {"without reads a held date key still ends with the user's contents",
     false,
     {paste(0, "a"), paste(0.03, "b"), paste(0.06, "c"), expect(0.159, "c"), expect(0.16, "user's text")},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, PasteSessionsTest, testing::ValuesIn(cases), test::CaseName{});

TEST(PasteSessions, SnapshotKeepsEveryReadableTypeOfEveryItem) {
  FakePasteboard pasteboard({
      PasteboardItem{{{"text/html", "<b>one</b>"}, {"text/plain", "one"}, {"com.example.promise", std::nullopt}}},
      PasteboardItem{{{"com.example.promise", std::nullopt}}},
      PasteboardItem{{{"image/png", "PNG"}}},
  });
  EXPECT_EQ(PasteSessions::snapshot(pasteboard, PasteboardReads()).items,
            (std::vector<PasteboardItem>{PasteboardItem{{{"text/html", "<b>one</b>"}, {"text/plain", "one"}}},
                                         PasteboardItem{{{"image/png", "PNG"}}}}));
}

// The user's clipboard as the session finds it (and how its holder
// answers), whether the session must say it could not be put back, and
// the clipboard's text at the end.
struct UnreadableCase {
  const char* name;
  std::vector<PasteboardItem> before;
  bool reported;
  FakePasteboard::Answers answers = {};
  std::string afterwards = "2024-05-06";
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class PasteSessionsUnreadableTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(PasteSessionsUnreadableTest, OurTextStaysWhenNothingCanBePutBack) {
  const UnreadableCase& c = GetParam();
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  pasteboard.setReportsPasteReads(true);
  pasteboard.simulateOtherAppWrite(c.before, c.answers);
  PasteSessions sessions(pasteboard, scheduler);
  DiagnosticCapture log;

  sessions.run(
      [&] {
        pasteboard.clearContents();
        pasteboard.setString("2024-05-06");
      },
      [] {});
  pasteboard.simulatePasteRead();
  scheduler.advance(PasteSessions::fallback);

  EXPECT_EQ(pasteboard.string(), c.afterwards);
  EXPECT_EQ(log.contains(PasteSessions::unreadableClipboardLine), c.reported);
}

PasteboardItem textAndPicture(std::string text) {
  PasteboardItem item = PasteboardItem::of(PasteboardType::string, std::move(text));
  item.setData("image/png", "PNG");
  return item;
}

const UnreadableCase unreadableCases[] = {
    {"an owner that never answered is reported", {PasteboardItem{{{"text/plain", std::nullopt}}}}, true},
    {"an empty clipboard has nothing to report", {}, false},
    // Its text alone put back would pass for the whole clipboard.
    {"an owner that stops answering part-way: nothing is put back",
     {textAndPicture("user's text")},
     true,
     {.listing = 0, .eachType = 3}},
    {"an owner that does not even list its types", {textAndPicture("user's text")}, true,
     {.listing = FakePasteboard::never, .eachType = 0}},
    {"a slow owner that answers in time comes back whole",
     {textAndPicture("user's text")},
     false,
     {.listing = 1, .eachType = 1},
     "user's text"},
};

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteSessionsUnreadableTest, testing::ValuesIn(unreadableCases),
                         test::CaseName{});

// The snapshot, the keystroke and the check at the end are one action's
// reads: a slow owner's snapshot leaves the keystroke what it did not use,
// and a program that copies after our write and does not answer gets the
// rest, not a wait of its own.
TEST(PasteSessions, ASessionsReadsWaitOneActionsTimeInAll) {
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  pasteboard.waitOn(scheduler);
  pasteboard.setReportsPasteReads(true);
  // Two types, each 2 s in coming.
  pasteboard.simulateOtherAppWrite({textAndPicture("user's text")}, {.listing = 0, .eachType = 2});
  PasteSessions sessions(pasteboard, scheduler);
  PasteboardReads reads;
  std::optional<double> leftAtKeystroke;
  sessions.run(
      [&] {
        pasteboard.clearContents();
        pasteboard.setString("2024-05-06");
      },
      [&] { leftAtKeystroke = reads.remaining(); }, reads);
  EXPECT_EQ(leftAtKeystroke, PasteboardReads::limit - 4);

  pasteboard.simulatePasteRead();
  pasteboard.simulateOtherAppCopy("copied after ours", {.listing = 0, .eachType = FakePasteboard::never});
  scheduler.advance(PasteSessions::grace);
  EXPECT_DOUBLE_EQ(pasteboard.waitedSeconds(), PasteboardReads::limit);
  EXPECT_EQ(pasteboard.string(), "copied after ours");
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace wf
