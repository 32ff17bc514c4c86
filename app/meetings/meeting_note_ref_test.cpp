#include "app/meetings/meeting_note_ref.h"

#include <gtest/gtest.h>

#include "app/meetings/meeting_template.h"
#include "app/meetings/meeting_test_support.h"
#include "platform/base/work_meter.h"

namespace wf {
namespace {

using test::london;
using test::weeklySync;

TEST(SanitizedNoteName, MakesASafeFileBaseName) {
  struct Case {
    const char* name;
    std::string title;
    std::string expected;
  };
  const Case cases[] = {
      {"PathAndShellCharacters", "Q3: plan/review?", "Q3 plan review"},
      {"AllNineReplaced", "a\\b/c:d*e?f\"g<h>i|j", "a b c d e f g h i j"},
      {"OnlyDotsAndSpaces", ". . ..  .", "Untitled meeting"},
      {"Empty", "", "Untitled meeting"},
      {"LineBreakBecomesOneSpace", "Weekly\nsync", "Weekly sync"},
      {"ControlsBecomeSpaces", "a\x01" "b\x7f" "c\xc2\x9f" "d", "a b c d"},
      {"WhiteSpaceCollapsed", "  a \t\u2003 b\u00a0 ", "a b"},
      {"LeadingDotsRemoved", "...hidden", "hidden"},
      {"InnerAndTrailingDotsKept", "v1.2 notes.", "v1.2 notes."},
      {"OtherCharactersStay", "#1 [draft] 50% & more \u00e9\u00e8", "#1 [draft] 50% & more \u00e9\u00e8"},
      {"DotWithAccentIsNoDot", ".\u0301x", ".\u0301x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizedNoteName(c.title), c.expected);
  }
}

// Characters that draw nothing but change how a name reads are dropped;
// format characters that spell or draw what a person reads stay.
TEST(SanitizedNoteName, DropsTheFormatCharactersThatHideWhatANameIs) {
  struct Case {
    const char* name;
    std::string title;
    std::string expected;
  };
  const Case cases[] = {
      {"RightToLeftOverride", "\u202Egnp.exe", "gnp.exe"},
      {"EmbeddingsAndPopDirectional", "a\u202Ab\u202Bc\u202Cd\u202De", "abcde"},
      {"IsolatesAndMarks", "\u2066a\u2069\u2067b\u2068c\u200E\u200F\u061Cd", "abcd"},
      {"ZeroWidthSpacesAndWordJoiner", "In\u200Bvoice\u2060 \uFEFFQ3", "Invoice Q3"},
      {"SoftHyphenAndInvisibleOperators", "co\u00ADop\u2061\u2062\u2063\u2064", "coop"},
      {"TagCharacters", "Sync\U000E0001\U000E0068\U000E0069", "Sync"},
      {"OnlyFormatCharacters", "\u202E\u200B\u2066", "Untitled meeting"},
      {"BetweenSpacesLeavesOneSpace", "a \u200B b", "a b"},
      {"LeadingDotsBehindThemGoToo", "\u200B.\u200B.hidden", "hidden"},
      {"EmojiJoinersStay", "\U0001F469\u200D\U0001F4BB Standup", "\U0001F469\u200D\U0001F4BB Standup"},
      {"PersianNonJoinerStays", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
       "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
      {"NumberSignStays", "\u0600\u0661\u0662 budget", "\u0600\u0661\u0662 budget"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizedNoteName(c.title), c.expected);
  }
  // What an ordinary title is named stays as it was, character for character.
  EXPECT_EQ(sanitizedNoteName("2025-06-12 - Weekly sync"), "2025-06-12 - Weekly sync");
  EXPECT_FALSE(formerNoteName("2025-06-12 - Weekly sync"));
}

TEST(SanitizedNoteName, FormatCharactersNoLongerTakeRoomWithinThe200Bytes) {
  std::string title;
  for (int i = 0; i < 100; ++i) title += "a\u200B";  // four bytes a pair
  EXPECT_EQ(sanitizedNoteName(title), std::string(100, 'a'));
  // Before, each zero-width space counted, and the name was cut after 50.
  std::string former;
  for (int i = 0; i < 50; ++i) former += "a\u200B";
  EXPECT_EQ(formerNoteName(title), former);
}

TEST(FormerNoteName, TheNameATitleWithFormatCharactersHadBefore) {
  EXPECT_EQ(formerNoteName("\u202Egnp.exe"), "\u202Egnp.exe");
  EXPECT_EQ(formerNoteName("\u200B.hidden"), "\u200B.hidden");
  // Only past the 200 bytes a name keeps: no other name.
  EXPECT_FALSE(formerNoteName(std::string(200, 'a') + "\u200B"));
  EXPECT_FALSE(formerNoteName("\U0001F469\u200D\U0001F4BB Standup"));
}

TEST(SanitizedNoteName, CutsToWholeCharactersWithin200Bytes) {
  std::string title;
  for (int i = 0; i < 84; ++i) title += "\u20ac";  // three bytes each
  const auto name = sanitizedNoteName(title);
  EXPECT_EQ(name.size(), 198u);
  EXPECT_EQ(name, title.substr(0, 198));

  // A family emoji (25 bytes) is kept whole or dropped whole.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
  const auto cut = sanitizedNoteName(std::string(190, 'a') + family);
  EXPECT_EQ(cut, std::string(190, 'a'));

  // A space left at the cut is trimmed.
  EXPECT_EQ(sanitizedNoteName(std::string(199, 'a') + " bcd"), std::string(199, 'a'));
}

TEST(NormalizedForMatching, ComposesCollapsesAndLowerCases) {
  EXPECT_EQ(normalizedForMatching("  Caf\u0065\u0301   SYNC\t"), "caf\u00e9 sync");
  EXPECT_EQ(normalizedForMatching("\u00c9T\u00c9"), "\u00e9t\u00e9");
}

MeetingNoteRef ref(std::string uid, std::string date, std::string start, std::optional<std::string> heading,
                   std::string url) {
  return {std::move(uid), std::move(date), std::move(start), std::move(heading), std::move(url)};
}

TEST(MatchMeetingNote, IdentifierAndDateWinWhateverTheName) {
  const std::vector<MeetingNoteRef> refs = {
      ref("other", "2025-06-12", "14:05", "Weekly sync", "/n/2025-06-12 - Weekly sync.md"),
      ref("abc", "2025-06-11", "14:05", std::nullopt, "/n/old.md"),
      ref("abc", "2025-06-12", "", std::nullopt, "/n/deep/a/renamed.md"),
      ref("abc", "2025-06-12", "", std::nullopt, "/n/second.md"),
  };
  auto found = matchMeetingNote(refs, "abc", "2025-06-12", "14:05", "Weekly sync", "2025-06-12 - Weekly sync");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->url, "/n/deep/a/renamed.md");
}

TEST(MatchMeetingNote, FallsBackToOneNoteWithTheSameDateStartAndNameOrHeading) {
  const std::string base = "2025-06-12 - Weekly sync";
  struct Case {
    const char* name;
    std::vector<MeetingNoteRef> refs;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"ByFileName", {ref("x", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - weekly  SYNC.md")},
       "/n/2025-06-12 - weekly  SYNC.md"},
      {"ByFileNameWithCopySuffix", {ref("x", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - Weekly sync (12).md")},
       "/n/2025-06-12 - Weekly sync (12).md"},
      {"FourDigitSuffixIsPartOfTheName",
       {ref("x", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - Weekly sync (1234).md")}, std::nullopt},
      {"ByHeading", {ref("x", "2025-06-12", "14:05", "  weekly Sync ", "/n/anything.md")}, "/n/anything.md"},
      {"OtherStart", {ref("x", "2025-06-12", "09:00", "Weekly sync", "/n/a.md")}, std::nullopt},
      {"OtherDate", {ref("x", "2025-06-13", "14:05", "Weekly sync", "/n/a.md")}, std::nullopt},
      {"TwoCandidatesMatchNothing",
       {ref("x", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - Weekly sync.md"),
        ref("y", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - weekly  sync (3).md")},
       std::nullopt},
      {"StartMustBePresent", {ref("x", "2025-06-12", "", "Weekly sync", "/n/a.md")}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = matchMeetingNote(c.refs, "abc", "2025-06-12", "14:05", "Weekly sync", base);
    EXPECT_EQ(found ? std::optional(found->url) : std::nullopt, c.expected);
  }
}

// A note written before format characters were dropped from names is still
// the meeting's note by that name.
TEST(MatchMeetingNote, ANoteUnderTheTitlesFormerNameStillMatches) {
  const std::string title = "\u202Egnp.exe";
  const std::vector<MeetingNoteRef> refs = {
      ref("tool", "2025-06-12", "14:05", std::nullopt, "/n/" + *formerNoteName(title) + ".md")};
  EXPECT_FALSE(matchMeetingNote(refs, "abc", "2025-06-12", "14:05", title, sanitizedNoteName(title)));
  auto found = matchMeetingNote(refs, "abc", "2025-06-12", "14:05", title, sanitizedNoteName(title),
                                formerNoteName(title));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->url, refs[0].url);
}

TEST(MatchMeetingNote, TextsCompareCanonically) {
  const std::vector<MeetingNoteRef> refs = {ref("caf\u00e9", "2025-06-12", "", std::nullopt, "/n/a.md")};
  EXPECT_TRUE(matchMeetingNote(refs, "cafe\u0301", "2025-06-12", "14:05", "T", "b"));
  const std::vector<MeetingNoteRef> named = {ref("x", "2025-06-12", "14:05", std::nullopt, "/n/Cafe\u0301.md")};
  EXPECT_TRUE(matchMeetingNote(named, "abc", "2025-06-12", "14:05", "T", "Caf\u00e9"));
}

TEST(NotedMeetingKeys, NotesByIdentifierOrByTheFallbackRules) {
  auto byUid = weeklySync();
  byUid.uid = "abc";
  auto byName = weeklySync();
  byName.uid = "named";
  byName.title = "Planning";
  auto byHeading = weeklySync();
  byHeading.uid = "headed";
  byHeading.title = "Retro";
  auto without = weeklySync();
  without.uid = "none";
  without.title = "Lunch";

  const std::vector<MeetingNoteRef> refs = {
      ref("abc", "2025-06-12", "", std::nullopt, "/n/whatever.md"),
      ref("tool", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - Planning.md"),
      ref("tool2", "2025-06-12", "14:05", "Retro", "/n/retro notes.md"),
  };
  const auto keys = notedMeetingKeys({byUid, byName, byHeading, without}, refs, defaultTitlePattern, {}, london());
  EXPECT_EQ(keys, (std::set<std::string>{"abc\n2025-06-12", "named\n2025-06-12", "headed\n2025-06-12"}));
  EXPECT_EQ(notedKey("abc", "2025-06-12"), "abc\n2025-06-12");
}

TEST(NotedMeetingKeys, ANoteUnderTheTitlesFormerNameCounts) {
  auto meeting = weeklySync();
  meeting.uid = "u";
  meeting.title = "\u202Egnp.exe";
  const std::vector<MeetingNoteRef> refs = {
      ref("other", "2025-06-12", "14:05", std::nullopt, "/n/2025-06-12 - \u202Egnp.exe (2).md")};
  EXPECT_EQ(notedMeetingKeys({meeting}, refs, defaultTitlePattern, {}, london()),
            std::set<std::string>{"u\n2025-06-12"});
}

// The series' occurrences share their uid and title: the check reads each
// once per series and day, and the title pattern only where a note of the
// occurrence's day and minute could match by name, however many
// occurrences there are.
TEST(NotedMeetingKeys, ASeriesWithLongTextsIsCheckedOncePerSeries) {
  test::MinutelyInvitation invitation(test::LongField::all);
  invitation.makeMeetings();
  std::vector<MeetingNoteRef> refs = invitation.notes();
  // The next morning's 09:20 occurrence has a note of another tool, found by
  // its heading.
  refs.push_back(ref("tool", "2025-06-13", "09:20", *invitation.details.title, "/n/elsewhere.md"));

  WorkMeter meter;
  const auto keys = notedMeetingKeys(invitation.meetings, refs, defaultTitlePattern, {}, london());
  // (Compared whole, as the keys hold the 200 KB uid.)
  EXPECT_TRUE(keys == (std::set<std::string>{*invitation.details.externalIdentifier + "\n2025-06-12",
                                             *invitation.details.externalIdentifier + "\n2025-06-13"}));
  // Three occurrences meet a note of their day and minute; they render one
  // name, made once, and the title and the note's heading are normalised
  // once: some 600 KB read, where a read per occurrence is 2,016 times that.
  EXPECT_LE(meter.steps(), 12u * 200 * 1024);
}

TEST(NotedMeetingKeys, TheTitlePatternAndZoneDecideTheName) {
  auto meeting = weeklySync();
  meeting.uid = "u";
  const std::vector<MeetingNoteRef> refs = {ref("other", "2025-06-12", "22:05", std::nullopt, "/n/Weekly sync [x].md")};
  // In Tokyo the meeting starts at 22:05; the tags reach the name.
  EXPECT_EQ(notedMeetingKeys({meeting}, refs, "{{title}} {{tags}}", {"x"}, test::zone("Asia/Tokyo")).size(), 1u);
  EXPECT_TRUE(notedMeetingKeys({meeting}, refs, "{{title}} {{tags}}", {"x"}, london()).empty());
  EXPECT_TRUE(notedMeetingKeys({meeting}, {}, defaultTitlePattern, {}, london()).empty());
}

}  // namespace
}  // namespace wf
