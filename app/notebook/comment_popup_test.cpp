/*
 * Drives the popup class directly, with no window. The excerpt cases call the static function; the
 * other tests build a popup over a harness's store with callbacks that count or record, call
 * save() or cancel() once, and then check both which callback ran and what todayEntries() gives
 * back. The callbacks capture locals by reference, so the counters and the store are declared
 * before the popup that uses them.
 */
#include "app/notebook/comment_popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

using test::NotebookHarness;
using test::ScriptedFileOps;

std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(CommentPopup, ExcerptKeepsEightyCharactersAndMarksTheCut) {
  struct Case {
    const char* name;
    std::string text;
    std::string excerpt;
  };
  // Eight bytes in all, so 81 flags are 648 bytes and the cut belongs after byte 640. Counting
  // code points would cut after 40 flags, counting bytes after ten.
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // one character of two code points
  const Case cases[] = {
      {"exactly eighty", repeated("a", 80), repeated("a", 80)},
      {"eighty-one", repeated("a", 81), repeated("a", 80) + "…"},
      {"characters, not bytes", repeated(flag, 81), repeated(flag, 80) + "…"},
      {"short", "Quote", "Quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommentPopup::excerpt(c.text), c.excerpt);
  }
}

TEST(CommentPopup, SavingStoresTheSelectionWithTheTrimmedCommentThenReports) {
  struct Case {
    const char* name;
    std::string field;
    bool open;
    std::optional<std::string> comment;
  };
  const Case cases[] = {
      {"Return with a comment", "  why\t", false, "why"},
      {"Return with an empty field", "", false, std::nullopt},
      {"spaces only", " \t ", false, std::nullopt},
      {"line breaks are kept", "\nwhy\n", false, "\nwhy\n"},
      {"Command-Return asks for the notebook", "why", true, "why"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness and store for each case, so that the one entry found below is this case's own.
    NotebookHarness h;
    auto store = h.makeStore();
    // Keeps the flag of every call: comparing with a list of one checks the value passed on and
    // that onSave ran exactly once.
    std::vector<bool> saved;
    int cancelled = 0, failed = 0;
    const NoteSource source{"Safari", "com.apple.Safari", "https://example.com/"};
    CommentPopup popup({.capturedText = "Selected",
                        .source = source,
                        .notebookStore = *store,
                        .onSave = [&](bool open) { saved.push_back(open); },
                        .onSaveFailed = [&](const NotebookStore::SaveError&) { ++failed; },
                        .onCancel = [&] { ++cancelled; }});
    popup.save(c.field, c.open);
    EXPECT_EQ(saved, std::vector<bool>{c.open});
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(cancelled, 0);
    auto today = store->todayEntries();
    // Stops the test here when the entry is missing, because today[0] is read next.
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].text, "Selected");
    // " \t " trims to nothing and must give no comment at all, which differs from an empty string.
    EXPECT_EQ(today[0].userComment, c.comment);
    EXPECT_FALSE(today[0].isHighlighted);
    EXPECT_EQ(today[0].source, source);
  }
}

TEST(CommentPopup, AFailedWriteIsReportedAndNothingIsKept) {
  NotebookHarness h;
  auto store = h.makeStore();
  // Set up after the store is made, so that making it does not meet the failure.
  h.ops.failCall(ScriptedFileOps::Call::write);
  int saved = 0;
  std::optional<NotebookStore::SaveError> failure;
  // onCancel is left empty: calling it would throw std::bad_function_call, so save() must not
  // touch it.
  CommentPopup popup({.capturedText = "Selected",
                      .source = {"Notes", std::nullopt, std::nullopt},
                      .notebookStore = *store,
                      .onSave = [&](bool) { ++saved; },
                      .onSaveFailed = [&](const NotebookStore::SaveError& error) { failure = error; },
                      .onCancel = {}});
  popup.save("why", false);
  EXPECT_EQ(saved, 0);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, NotebookStore::SaveError::Kind::writing);
  EXPECT_TRUE(store->todayEntries().empty());
}

TEST(CommentPopup, CancellingStoresNothing) {
  NotebookHarness h;
  auto store = h.makeStore();
  int saved = 0, cancelled = 0;
  CommentPopup popup({.capturedText = "Selected",
                      .source = {"Notes", std::nullopt, std::nullopt},
                      .notebookStore = *store,
                      .onSave = [&](bool) { ++saved; },
                      .onSaveFailed = {},
                      .onCancel = [&] { ++cancelled; }});
  popup.cancel();
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(store->todayEntries().empty());
}

}  // namespace
}  // namespace wf
