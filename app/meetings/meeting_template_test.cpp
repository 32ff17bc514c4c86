#include "app/meetings/meeting_template.h"

#include <gtest/gtest.h>

#include <random>

#include "app/meetings/meeting_test_support.h"
#include "app/meetings/note_front_matter.h"
#include "platform/base/text.h"
#include "platform/base/work_meter.h"

namespace wf {
namespace {

using test::at;
using test::london;
using test::weeklySync;

std::string render(std::string_view templateText, const Meeting& meeting = weeklySync(),
                   const std::vector<std::string>& tags = {}, const TimeZone& zone = london()) {
  return renderMeetingTemplate(templateText, meeting, tags, zone);
}

struct RenderCase {
  const char* name;
  std::string_view templateText;
  std::string_view expected;
};

class MeetingTemplateTable : public testing::TestWithParam<RenderCase> {};

TEST_P(MeetingTemplateTable, RendersPlaceholders) {
  EXPECT_EQ(render(GetParam().templateText, weeklySync(), {"a", "b"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Language, MeetingTemplateTable,
    testing::Values(
        RenderCase{"NoTokensRendersItself", "Plain {text} with } braces {", "Plain {text} with } braces {"},
        RenderCase{"EmptyTemplate", "", ""},
        RenderCase{"Title", "{{title}}", "Weekly sync"},
        RenderCase{"SpacesInsideTheBraces", "{{ title }}", "Weekly sync"},
        RenderCase{"DateIgnoresItsFormat", "{{date:DD/MM/YYYY}}", "2025-06-12"},
        RenderCase{"StartTakesItsFormat", "{{start:DD/MM/YYYY}}", "12/06/2025"},
        RenderCase{"StartDefaultFormat", "{{start}}", "2025-06-12T14:05:00+01:00"},
        RenderCase{"EndWithColonsInTheFormat", "{{end:HH:mm}}", "14:50"},
        RenderCase{"FormatKeepsTrailingSpaces", "[{{start:HH:mm }}]", "[14:05 ]"},
        RenderCase{"UnknownNameIsEmpty", "<{{unknown}}>", "<>"},
        RenderCase{"NamesAreCaseSensitive", "<{{Title}}>", "<>"},
        RenderCase{"SpaceBeforeTheColonIsNoToken", "{{title :x}}", "{{title :x}}"},
        RenderCase{"EmptyFormatIsNoToken", "{{start:}}", "{{start:}}"},
        RenderCase{"NameStartingWithADigitIsNoToken", "{{1x}}", "{{1x}}"},
        RenderCase{"LoneOpeningBraces", "{{ and {{title}}", "{{ and Weekly sync"},
        RenderCase{"BracesAroundAPlaceholder", "{{{title}}}", "{Weekly sync}"},
        RenderCase{"ClosingBracesBeforeAPlaceholder", "}}{{title}}}}", "}}Weekly sync}}"},
        RenderCase{"LoneClosingBraceEndsTheFormat", "{{start:HH}mm}} {{title}}", "{{start:HH}mm}} Weekly sync"},
        RenderCase{"UnclosedFormatTakesInTheNextPlaceholder", "{{a: {{title}} {{title}}", " Weekly sync"},
        RenderCase{"Duration", "{{duration}}", "45"},
        RenderCase{"LocationLinkDescription", "{{location}}|{{meeting_url}}|{{description}}",
                   "Room 4|https://meet.google.com/abc-defg-hij|Agenda first.\nThen questions."},
        RenderCase{"PeopleAndCalendar", "{{organizer}} in {{calendar}}", "Ann in Work"},
        RenderCase{"Attendees", "{{attendees}}", "Ann, Bo"},
        RenderCase{"AttendeesList", "{{attendees_list}}", "- Ann\n- Bo"},
        RenderCase{"AttendeesWikilinks", "{{attendees_wikilinks}}", "[[Ann]], [[Bo]]"},
        RenderCase{"Identifiers", "{{uid}} {{dedup_key}}", "abc-123@example.com cal-1::abc-123@example.com::2025-06-12"},
        RenderCase{"TagsUnquoted", "{{tags}}", "[a, b]"},
        RenderCase{"OnlyStartAndEndUseTheFormat", "{{title:HH}} {{uid:YYYY}}", "Weekly sync abc-123@example.com"}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// The template rendered from the placeholders that the pattern finds in the
// whole text at once, for texts without a front matter: what rendering
// must give.
std::string renderedByWholePattern(std::string_view text) {
  std::string out;
  std::size_t cursor = 0;
  meetingTemplateTokenPattern().forEachMatch(text, [&](const RegexMatchView& match) {
    out.append(text.substr(cursor, match.range().begin - cursor));
    out += meetingTemplateValue(*match.group(1), match.group(2), weeklySync(), {}, london());
    cursor = match.range().end;
  });
  out.append(text.substr(cursor));
  return out;
}

TEST(MeetingTemplate, FindsThePlaceholdersThePatternFindsInTheWholeText) {
  // Random texts of the pieces that make or spoil a placeholder; the fixed
  // seed makes a failure repeatable, and the text shows which.
  const std::vector<std::string> pieces = {"{{", "}}", "{", "}", ":", " ", "\t", "\u00A0", "title", "start",
                                           "a", "1", "HH", "[x]", "\u00E9", "\n"};
  std::mt19937 random(20250612);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += pieces[pick(random)];
    const std::string expected = renderedByWholePattern(text);
    if (render(text) != expected) {
      ADD_FAILURE() << "\"" << text << "\": " << render(text) << " != " << expected;
      ++failures;
    }
  }
}

TEST(MeetingTemplate, UnclosedPlaceholdersAreLookedThroughOnce) {
  // Each "{{name:" without "}}" after it made the pattern look through the
  // rest of the template again: 20 KB of "{{a:" took 2 s, 80 KB 33 s, on the
  // main thread as a note opened. ICU's match steps are coarse (each is
  // thousands of its engine's moves): looking through 16 KB once takes a
  // handful, looking again from every placeholder took thousands.
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  auto repeated = [](std::string_view unit) {
    std::string out;
    while (out.size() < 16 * 1024) out += unit;
    return out;
  };
  const Case cases[] = {
      {"NoClosingBrace", repeated("{{a:"), repeated("{{a:")},
      {"OneClosingBraceAtTheEnd", repeated("{{a:") + "}", repeated("{{a:") + "}"},
      {"ClosingBracesAfterALoneOne", repeated("{{a:") + "} }}", repeated("{{a:") + "} }}"},
      {"AllOnePlaceholder", repeated("{{a:") + "}}", ""},
      {"OpeningBracesInAFormat", repeated("{{a:{") + "}", repeated("{{a:{") + "}"},
      {"PlaceholderAfterUnclosedOnes", repeated("{{a:}") + "{{title}}", repeated("{{a:}") + "Weekly sync"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkMeter meter;
    EXPECT_EQ(render(c.text), c.expected);
    EXPECT_LE(meter.steps(), 16u);
  }
}

TEST(MeetingTemplate, EmptyListsRenderEmptyAndNoTagsRenderEmptyBrackets) {
  auto meeting = weeklySync();
  meeting.attendees = {};
  EXPECT_EQ(render("[{{attendees}}]|{{attendees_list}}|{{attendees_wikilinks}}|{{tags}}", meeting), "[]|||[]");
}

TEST(MeetingTemplate, ValuesAreInsertedOnceAndNotScannedAgain) {
  auto meeting = weeklySync();
  meeting.title = "Review {{date}} {{uid}}";
  EXPECT_EQ(render("# {{title}}", meeting), "# Review {{date}} {{uid}}");
}

TEST(MeetingTemplate, DurationRoundsHalvesUpAndNeverGoesNegative) {
  struct Case {
    double seconds;
    const char* expected;
  };
  for (auto c : {Case{44 * 60 + 30, "45"}, Case{44 * 60 + 29, "44"}, Case{29.5 * 60, "30"}, Case{29.4 * 60, "29"},
                 Case{0, "0"}, Case{-600, "0"}, Case{-20, "0"}, Case{30, "1"}, Case{8 * 86400, "11520"}}) {
    SCOPED_TRACE(c.seconds);
    auto meeting = weeklySync();
    meeting.end = meeting.start.adding(c.seconds);
    EXPECT_EQ(meetingTemplateValue("duration", std::nullopt, meeting, {}, london()), c.expected);
  }
}

TEST(MeetingTemplate, DefaultsAreTheDocumentedTexts) {
  EXPECT_EQ(defaultTitlePattern, "{{date}} - {{title}}");
  EXPECT_EQ(render(defaultTitlePattern), "2025-06-12 - Weekly sync");
  const auto lines = splitAtLineFeeds(defaultMeetingTemplate);
  // 31 lines, each ended by a line feed: the split leaves one empty piece.
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "---");
  EXPECT_EQ(lines[12], "---");
  EXPECT_EQ(lines[14], "# {{title}}");
  EXPECT_EQ(lines[16], "**When**: {{start:YYYY-MM-DD HH:mm}} \u2013 {{end:HH:mm}} ({{duration}} min)");
  EXPECT_TRUE(defaultMeetingTemplate.ends_with("## Action items\n\n"));
}

TEST(MeetingTemplate, DefaultTemplateRendersTheWholeNote) {
  EXPECT_EQ(render(defaultMeetingTemplate, weeklySync(), {"team", "weekly"}),
            "---\n"
            "type: meeting\n"
            "calendar: Work\n"
            "date: 2025-06-12\n"
            "start: 14:05\n"
            "end: 14:50\n"
            "attendees: [Ann, Bo]\n"
            "organizer: Ann\n"
            "meeting_uid: abc-123@example.com\n"
            "meeting_dedup_key: cal-1::abc-123@example.com::2025-06-12\n"
            "tags: [team, weekly]\n"
            "cssclasses: [tallyrow-note]\n"
            "---\n"
            "\n"
            "# Weekly sync\n"
            "\n"
            "**When**: 2025-06-12 14:05 \u2013 14:50 (45 min)\n"
            "**Where**: Room 4\n"
            "**Link**: https://meet.google.com/abc-defg-hij\n"
            "\n"
            "## Attendees\n"
            "- Ann\n"
            "- Bo\n"
            "\n"
            "## Agenda\n"
            "\n"
            "\n"
            "## Notes\n"
            "\n"
            "\n"
            "## Action items\n"
            "\n");
}

TEST(MeetingTemplate, TimesFollowTheGivenZone) {
  EXPECT_EQ(render("{{date}} {{start:HH:mm Z}}", weeklySync(), {}, test::zone("Asia/Tokyo")),
            "2025-06-12 22:05 +09:00");
  // Fifteen minutes before midnight in London is the next day in Tokyo.
  auto late = weeklySync();
  late.start = at(london(), 2025, 6, 12, 23, 45);
  EXPECT_EQ(render("{{date}}", late, {}, test::zone("Asia/Tokyo")), "2025-06-13");
}

// An invitation's fields are outside input: inside the front matter their
// line breaks must not start lines of their own.
TEST(MeetingTemplate, LineBreaksOfValuesInTheFrontMatterBecomeSpaces) {
  auto meeting = weeklySync();
  meeting.organizer = "Mallory\n---\nmeeting_uid: forged";
  meeting.attendees = std::vector<std::string>{"Eve\r\nmeeting_uid: forged", "Bo\u2028date: 1999-01-01"};
  meeting.uid = "real\x0b" "uid\x0c" "x\xc2\x85" "y\ru\u2029v";
  meeting.calendarName = "Work\n...";
  meeting.title = "Title\nline two";
  const auto note = render(defaultMeetingTemplate, meeting);

  const auto frontMatter = noteFrontMatter(note);
  EXPECT_EQ(frontMatter.at("meeting_uid"), "real uid x y u v");
  EXPECT_EQ(frontMatter.at("date"), "2025-06-12");
  EXPECT_EQ(frontMatter.at("organizer"), "Mallory --- meeting_uid: forged");
  EXPECT_EQ(frontMatter.at("attendees"), "[Eve meeting_uid: forged, Bo date: 1999-01-01]");
  EXPECT_EQ(frontMatter.at("calendar"), "Work ...");
  EXPECT_EQ(frontMatter.at("cssclasses"), "[tallyrow-note]");

  // The body is rendered as it always was.
  EXPECT_NE(note.find("# Title\nline two\n"), std::string::npos);
  EXPECT_NE(note.find("- Eve\r\nmeeting_uid: forged\n- Bo\u2028date: 1999-01-01\n"), std::string::npos);
  EXPECT_EQ(noteHeading(note), "Title");
}

TEST(MeetingTemplate, TheFrontMatterIsFoundAsANoteReaderFindsIt) {
  auto meeting = weeklySync();
  meeting.title = "a\nb";
  struct Case {
    const char* name;
    std::string_view templateText;
    std::string_view expected;
  };
  const Case cases[] = {
      {"ClosedByDots", "---\nt: {{title}}\n...\n{{title}}", "---\nt: a b\n...\na\nb"},
      {"OpeningWithSpacesAndMark", "\xEF\xBB\xBF---  \nt: {{title}}\n---\n{{title}}",
       "\xEF\xBB\xBF---  \nt: a b\n---\na\nb"},
      {"NoFrontMatter", "t: {{title}}\n---\n{{title}}", "t: a\nb\n---\na\nb"},
      {"NotAtTheFirstLine", "\n---\nt: {{title}}\n---\n", "\n---\nt: a\nb\n---\n"},
      {"CarriageReturnLines", "---\r\nt: {{title}}\r\n---\r\n{{title}}", "---\r\nt: a b\r\n---\r\na\nb"},
      // Never closed: every value stays on its line, so none can close it.
      {"Unclosed", "---\nt: {{title}}\n\n{{title}}", "---\nt: a b\n\na b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(render(c.templateText, meeting), c.expected);
  }
}

TEST(MeetingTemplate, NoteBodyWithoutFrontMatter) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"DropsFrontMatterAndLineFeeds", "---\na: 1\n---\n\n\nBody", "Body"},
      {"NoFrontMatter", "Body\n---\nMore", "Body\n---\nMore"},
      {"NeverClosed", "---\na: 1\nBody", "---\na: 1\nBody"},
      {"FourHyphensLeaveOne", "---\na\n----\nBody", "-\nBody"},
      {"HyphensThenText", "---\na\n---x\nBody", "x\nBody"},
      {"OnlyLineFeedsAreDropped", "---\na\n--- \n\nBody", " \n\nBody"},
      {"NothingAfter", "---\na\n---\n\n", ""},
      {"OpeningMarkerIsNotReused", "---\n---\nBody", "Body"},
      {"ClosingMustFollowALineFeed", "------\nBody", "------\nBody"},
      {"HyphenWithAccentIsNoMarker", "---\na\n---\u0301\nBody", "---\na\n---\u0301\nBody"},
      {"CarriageReturnLineFeedIsNoLineFeed", "---\r\na\r\n---\r\nBody", "---\r\na\r\n---\r\nBody"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(noteBodyWithoutFrontMatter(c.text), c.expected);
  }
  EXPECT_EQ(noteBodyWithoutFrontMatter(render(defaultMeetingTemplate)).substr(0, 14), "# Weekly sync\n");
}

}  // namespace
}  // namespace wf
