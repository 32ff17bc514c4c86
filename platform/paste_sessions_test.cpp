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
  EXPECT_EQ(PasteSessions::snapshot(pasteboard),
            (std::vector<PasteboardItem>{PasteboardItem{{{"text/html", "<b>one</b>"}, {"text/plain", "one"}}},
                                         PasteboardItem{{{"image/png", "PNG"}}}}));
}

// The user's clipboard as the session finds it, and whether the session
// must say it could not be put back.
struct UnreadableCase {
  const char* name;
  std::vector<PasteboardItem> before;
  bool reported;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class PasteSessionsUnreadableTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(PasteSessionsUnreadableTest, OurTextStaysWhenNothingCanBePutBack) {
  const UnreadableCase& c = GetParam();
  ManualScheduler scheduler;
  FakePasteboard pasteboard;
  pasteboard.setReportsPasteReads(true);
  pasteboard.simulateOtherAppWrite(c.before);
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

  EXPECT_EQ(pasteboard.string(), "2024-05-06");
  EXPECT_EQ(log.contains(PasteSessions::unreadableClipboardLine), c.reported);
}

const UnreadableCase unreadableCases[] = {
    {"an owner that never answered is reported", {PasteboardItem{{{"text/plain", std::nullopt}}}}, true},
    {"an empty clipboard has nothing to report", {}, false},
};

INSTANTIATE_TEST_SUITE_P(Clipboards, PasteSessionsUnreadableTest, testing::ValuesIn(unreadableCases),
                         test::CaseName{});

}  // namespace
}  // namespace wf
