/*
 * Checks what NotebookEntryRow::make turns a notebook entry into for display: the time text, the
 * source line, the link, the comment, and the symbol and tooltip that follow the highlight. A
 * small builder makes the entries, and one table pairs each with the row it should give. The loop
 * makes every row with the same time format and compares it part by part.
 */
#include "app/notebook/notebook_entry_row.h"

#include <gtest/gtest.h>

#include "app/notebook/notebook_test_support.h"

namespace wf {
namespace {

using test::berlin;
using test::berlinTime;

// Id and text are fillers that no case looks at. The defaults leave out everything optional, so a
// case names just what it is about.
NotebookEntry entry(Date time, std::optional<NoteSource> source = std::nullopt,
                    std::optional<std::string> comment = std::nullopt, bool highlighted = false) {
  NotebookEntry e;
  e.id = Uuid::random();
  e.text = "t";
  e.userComment = std::move(comment);
  e.timestamp = time;
  e.isHighlighted = highlighted;
  e.source = std::move(source);
  return e;
}

TEST(NotebookEntryRow, ShowsTimeSourceCommentAndHighlight) {
  // The zone is given outright, so the expected texts do not hang on the machine's own.
  const DateFormat timeFormat = DateFormat::fromPattern(NotebookEntryRow::timePattern, berlin(), Locale("en_US"));
  struct Case {
    const char* name;
    NotebookEntry entry;
    std::string time;
    std::optional<std::string> sourceText;
    std::optional<NoteLink> link;
    std::optional<std::string> comment;
    std::string_view symbol;
    std::string_view tooltip;
  };
  // Text that is no address loses the link but keeps "from Safari". A comment is hidden for being
  // empty and for nothing else: "" gives none, while " " comes through untrimmed.
  const Case cases[] = {
      {"no source: the time alone",
       entry(berlinTime(2026, 3, 14, 0, 5)),
       "00:05", std::nullopt, std::nullopt, std::nullopt, "star", "Highlight"},
      {"a browser page",
       entry(berlinTime(2026, 3, 14, 21, 40), NoteSource{"Safari", "com.apple.Safari", "https://example.org/a"}),
       "21:40", "from Safari", NoteLink{"example.org", "https://example.org/a", true}, std::nullopt, "star",
       "Highlight"},
      {"an address that is not one: no link",
       entry(berlinTime(2026, 3, 14, 9, 0), NoteSource{"Safari", std::nullopt, "not an address"}),
       "09:00", "from Safari", std::nullopt, std::nullopt, "star", "Highlight"},
      {"an empty comment is not shown",
       entry(berlinTime(2026, 3, 14, 9, 0), std::nullopt, ""),
       "09:00", std::nullopt, std::nullopt, std::nullopt, "star", "Highlight"},
      {"a comment of one space is shown",
       entry(berlinTime(2026, 3, 14, 9, 0), std::nullopt, " "),
       "09:00", std::nullopt, std::nullopt, " ", "star", "Highlight"},
      {"highlighted",
       entry(berlinTime(2026, 3, 14, 12, 0), std::nullopt, std::nullopt, true),
       "12:00", std::nullopt, std::nullopt, std::nullopt, "star.fill", "Remove highlight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = NotebookEntryRow::make(c.entry, timeFormat);
    EXPECT_EQ(row.time, c.time);
    EXPECT_EQ(row.sourceText, c.sourceText);
    EXPECT_EQ(row.link, c.link);
    EXPECT_EQ(row.comment, c.comment);
    EXPECT_EQ(row.highlightSymbol(), c.symbol);
    EXPECT_EQ(row.highlightTooltip(), c.tooltip);
  }
}

}  // namespace
}  // namespace wf
