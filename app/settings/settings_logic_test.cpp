// The settings window's decisions made without Qt: the version line, the
// maker's addresses, the Formats examples, the welcome pages' date check
// and the acknowledgements' texts.
#include <gtest/gtest.h>

#include "app/keys/shortcut.h"
#include "app/settings/acknowledgement_texts.h"
#include "app/settings/format_reference.h"
#include "app/settings/guide_unopened_alert.h"
#include "app/settings/maker_addresses.h"
#include "app/settings/version_line.h"
#include "app/settings/welcome_page.h"
#include "platform/base/file_path.h"
#include "platform/fake/in_memory_user_defaults.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

// Monday 16 March 2026, 14:05:30 UTC.
constexpr Date moment = Date::fromUnix(1773669930);

TEST(VersionLine, SaysTheVersionOrNothing) {
  EXPECT_EQ(versionLine("2.0"), "Version 2.0");
  EXPECT_EQ(versionLine(""), "");
  EXPECT_FALSE(applicationVersion().empty());
}

TEST(MakerAddresses, UnsetOrEmptyAddressesAreAbsentAndTheGuidesHaveADefault) {
  InMemoryUserDefaults defaults;
  MakerAddresses none = MakerAddresses::read(defaults);
  EXPECT_EQ(none.guidesPageAddress, MakerAddresses::defaultGuidesPageAddress());
  EXPECT_FALSE(none.aboutWebsiteAddress);
  EXPECT_FALSE(none.supportMailAddress);
  defaults.setString(MakerAddresses::aboutWebsiteAddressKey, "https://example.com");
  defaults.setString(MakerAddresses::supportMailAddressKey, "");
  defaults.setString(MakerAddresses::guidesPageAddressKey, "https://example.com/guides");
  MakerAddresses set = MakerAddresses::read(defaults);
  EXPECT_EQ(set.aboutWebsiteAddress, "https://example.com");
  EXPECT_FALSE(set.supportMailAddress);
  EXPECT_EQ(set.guidesPageAddress, "https://example.com/guides");
}

// The build lays the guide out beside its programs as installing does, so a
// program run from the build folder opens the guide the build made.
TEST(MakerAddresses, TheDefaultGuideIsThePageBesideTheProgram) {
  EXPECT_EQ(MakerAddresses::guidesPageAddressBeside(std::string(WF_BUILT_PROGRAMS) + "/wrenfold"),
            fileAddress(WF_BUILT_GUIDE));
  const std::string built = test::readFile(WF_BUILT_GUIDE);
  EXPECT_FALSE(built.empty());
  EXPECT_EQ(built, test::readFile(WF_GUIDE_SOURCE));

  const std::string address = MakerAddresses::guidesPageAddressBeside("/home/ada/My Apps/bin/wrenfold");
  EXPECT_TRUE(address.starts_with("file:///home/ada/My%20Apps/")) << address;
  EXPECT_TRUE(address.ends_with("/guide.html")) << address;
  EXPECT_EQ(address.find("/.."), std::string::npos) << address;
}

// The alert names the guide's file, so it can be opened another way: on a
// line of its own, so the alert can keep it whole.
TEST(GuideUnopenedAlert, NamesTheGuidesFileOrItsAddressOnALineOfItsOwn) {
  EXPECT_EQ(GuideUnopenedAlert::message, "Couldn't open the guide");
  EXPECT_EQ(GuideUnopenedAlert::informativeText(fileAddress("/opt/My Apps/share/doc/Wrenfold/guide.html")),
            "The guide is the file\n/opt/My Apps/share/doc/Wrenfold/guide.html\nOpen it in a web browser.");
  EXPECT_EQ(GuideUnopenedAlert::informativeText("https://example.com/guides"),
            "The guide is at\nhttps://example.com/guides\nOpen it in a web browser.");
}

// The guide's table of shortcuts is the list a new user has: every row of
// it, and no other.
TEST(GuidePage, ListsTheShortcutsANewUserHas) {
  const std::string guide = test::readFile(WF_GUIDE_SOURCE);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Shortcut& shortcut : Shortcut::defaultShortcuts("yyyy-MM-dd", "HH:mm:ss", true))
    rows.emplace_back(Shortcut::keyName(shortcut.keyCode), shortcut.label);
  rows.emplace_back("F", "Snippet Picker");  // added at the first start, on F when that is free
  std::size_t listed = 0;
  for (std::size_t at = guide.find("<tr><td><kbd>⇪+"); at != std::string::npos;
       at = guide.find("<tr><td><kbd>⇪+", at + 1))
    ++listed;
  EXPECT_EQ(listed, rows.size());
  for (const auto& [key, label] : rows)
    EXPECT_NE(guide.find("<tr><td><kbd>⇪+" + key + "</kbd></td><td>" + label + "</td>"), std::string::npos)
        << key << " " << label;
}

TEST(FormatPreview, WritesTheMomentInEnglishWithThePattern) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {{"yyyy-MM-dd", "2026-03-16"}, {"HH:mm", "14:05"},        {"EEEE", "Monday"},
                        {"EEE d MMM", "Mon 16 Mar"},  {"hh:mm:ss a", "02:05:30 PM"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(formatPreview(c.pattern, moment, TimeZone::utc()), c.expected);
  }
  // The reference's examples describe that moment.
  for (const FormatHint& hint : formatReference) {
    SCOPED_TRACE(std::string(hint.token));
    if (hint.token == "a") continue;
    const std::string shown = formatPreview(hint.token, moment, TimeZone::utc());
    EXPECT_NE(std::string(hint.meaning).find("(" + shown + ")"), std::string::npos);
  }
}

TEST(WelcomePage, TheDateCheckFindsTodayAnywhereAndOnlyForTheCurrentMinute) {
  const TimeZone utc = TimeZone::utc();
  const Locale posix("en_US_POSIX");
  EXPECT_TRUE(typedTodaysDate("it is 2026-03-16!", "yyyy-MM-dd", moment, utc, posix));
  EXPECT_FALSE(typedTodaysDate("2026-03-15", "yyyy-MM-dd", moment, utc, posix));
  EXPECT_TRUE(typedTodaysDate("14:05", "HH:mm", moment, utc, posix));
  EXPECT_FALSE(typedTodaysDate("14:05", "HH:mm", moment.adding(60), utc, posix));
  // Any page other than the first two is the last.
  EXPECT_EQ(WelcomePage::make(7, false, true).title, "Try it.");
  EXPECT_TRUE(WelcomePage::make(3, false, false).note.empty());
}

TEST(AcknowledgementTexts, ReadOnceLeavingOutMissingAndUndecodableTexts) {
  struct Case {
    const char* name;
    std::optional<std::string> libraries, updater;
    std::string credits, expected;
  };
  const Case cases[] = {
      {"both", "LIBS", "UPDATER", "CREDITS", "CREDITS\n\n\nLIBS\n\n\nUPDATER"},
      {"no updater notice", "LIBS", std::nullopt, "CREDITS", "CREDITS\n\n\nLIBS"},
      {"undecodable libraries", std::string("\xff\xfe"), "UPDATER", "CREDITS", "CREDITS\n\n\nUPDATER"},
      {"neither", std::nullopt, std::nullopt, "CREDITS", "CREDITS"},
      {"no credits", "LIBS", std::nullopt, "", "LIBS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int reads = 0;
    AcknowledgementTexts texts(
        [&](std::string_view name) -> std::optional<std::string> {
          ++reads;
          if (name == "Acknowledgements") return c.libraries;
          if (name == "Acknowledgements-Updater") return c.updater;
          return std::nullopt;
        },
        "Updater");
    EXPECT_EQ(texts.sheetText(c.credits), c.expected);
    EXPECT_EQ(texts.sheetText(c.credits), c.expected);
    EXPECT_EQ(reads, 2);
  }
}

}  // namespace
}  // namespace wf
