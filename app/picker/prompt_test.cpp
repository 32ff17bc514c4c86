#include "app/picker/prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/picker/prompt_folder_error.h"
#include "app/picker/skipped_prompt.h"
#include "platform/base/date_format.h"

namespace wf {
namespace {

Prompt named(std::string name, std::string id = "SKILL.md") {
  return Prompt{std::move(id), std::move(name), "", "", ""};
}

TEST(Prompt, DisplayTitleTurnsLowercaseHyphenatedNamesIntoWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"turn-notes-into-tasks", "Turn notes into tasks"},
      {"a-b", "A b"},
      {"abc", "Abc"},
      {"3-steps", "3 steps"},
      {"a--b", "a--b"},
      {"-a", "-a"},
      {"a-", "a-"},
      {"A-b", "A-b"},
      {"a_b", "a_b"},
      {"caf\u00E9-notes", "caf\u00E9-notes"},
      {"My Prompt", "My Prompt"},
      {"", ""},
  };
  for (auto [name, title] : cases) {
    EXPECT_EQ(named(name).displayTitle(), title) << name;
  }
}

TEST(Prompt, SortsByDisplayTitleAsFileManagersDoThenById) {
  const Locale english("en_US");
  std::vector<Prompt> prompts = {
      named("Prompt 10", "a.md"), named("prompt-2", "b.md"),  named("banana", "c.md"),
      named("Apple", "d.md"),     named("Same", "z/SKILL.md"), named("Same", "a/SKILL.md"),
  };
  std::sort(prompts.begin(), prompts.end(),
            [&](const Prompt& a, const Prompt& b) { return Prompt::sortsBefore(a, b, english); });
  std::vector<std::string> order;
  for (const auto& prompt : prompts) order.push_back(prompt.displayTitle() + " " + prompt.id);
  EXPECT_EQ(order, (std::vector<std::string>{"Apple d.md", "Banana c.md", "Prompt 2 b.md", "Prompt 10 a.md",
                                             "Same a/SKILL.md", "Same z/SKILL.md"}));
  EXPECT_FALSE(Prompt::sortsBefore(named("x", "a"), named("x", "a"), english));
}

TEST(Prompt, PickerRowShowsTitleSourceAndDescription) {
  struct Case {
    const char* source;
    const char* description;
    const char* subtitle;
  };
  const Case cases[] = {
      {"", "", ""},
      {"Writing", "", "Writing"},
      {"", "Fixes grammar", "Fixes grammar"},
      {"Writing", "Fixes grammar", "Writing \u00B7 Fixes grammar"},
  };
  for (const auto& c : cases) {
    const Prompt prompt{"polish/SKILL.md", "polish-my-writing", c.description, "Polish {{selection}}", c.source};
    const auto row = prompt.pickerItem();
    EXPECT_EQ(row.label, "Polish my writing");
    EXPECT_EQ(row.subtitle, std::optional<std::string>(c.subtitle));
    EXPECT_EQ(row.action, PickerAction::insertPrompt("Polish {{selection}}"));
    EXPECT_EQ(row.quickSelectIndex, std::nullopt);
  }
  const Prompt prompt = named("x");
  EXPECT_NE(prompt.pickerItem().id, prompt.pickerItem().id);
}

TEST(Prompt, PlaceholderPatternFindsTheThreeNamesOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"{{selection}}", {"selection"}},
      {"A {{ clipboard }} and {{\tdate\n}}.", {"clipboard", "date"}},
      {"{{selection}}{{selection}}", {"selection", "selection"}},
      {"{{Selection}} {{DATE}}", {}},
      {"{selection} {{ selection } {{unknown}}", {}},
      {"{{{date}}}", {"date"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    Prompt::placeholderPattern().forEachMatch(
        c.text, [&](const RegexMatchView& match) { found.emplace_back(*match.group(1)); });
    EXPECT_EQ(found, c.names) << c.text;
  }
  EXPECT_EQ(&Prompt::placeholderPattern(), &Prompt::placeholderPattern());
}

TEST(Prompt, DateStringIsTheDayInTheGivenZone) {
  // 2026-01-01 23:30 UTC is already the 2nd in Berlin.
  const Date instant = *parseIso8601("2026-01-01T23:30:00Z");
  EXPECT_EQ(Prompt::dateString(instant, TimeZone::utc()), "2026-01-01");
  EXPECT_EQ(Prompt::dateString(instant, *TimeZone::named("Europe/Berlin")), "2026-01-02");
}

TEST(Prompt, EqualityIsCanonical) {
  EXPECT_EQ(named("caf\u00E9"), named("cafe\u0301"));
  EXPECT_NE(named("cafe"), named("caf\u00E9"));
}

TEST(SkippedPrompt, ReasonMessages) {
  using Reason = SkippedPrompt::Reason;
  EXPECT_EQ(Reason::unreadable("Permission denied").message(), "Can't be read: Permission denied");
  EXPECT_EQ(Reason::tooLarge().message(), "Larger than 256 KB");
  EXPECT_EQ(Reason::invalidUTF8().message(), "Not UTF-8 text");
  EXPECT_EQ(Reason::symbolicLink().message(), "Symbolic link");
  EXPECT_EQ(Reason::notDownloaded().message(), "Not downloaded");
  EXPECT_EQ(Reason::unreadable("a"), Reason::unreadable("a"));
  EXPECT_NE(Reason::unreadable("a"), Reason::unreadable("b"));
  EXPECT_NE(Reason::tooLarge(), Reason::invalidUTF8());
}

TEST(PromptFolderError, Descriptions) {
  EXPECT_EQ(PromptFolderError::exists("Wrenfold Prompts").description(),
            "\u201CWrenfold Prompts\u201D already exists. Wrenfold only creates a new folder and never writes into "
            "an existing one; choose another name.");
  EXPECT_EQ(PromptFolderError::system(ENOENT).description(), "No such file or directory");
  EXPECT_EQ(PromptFolderError::notDownloaded().description(),
            "It isn't downloaded from the cloud yet. Open it in your file manager to download it.");
  EXPECT_EQ(PromptFolderError::system(ENOENT), PromptFolderError::system(ENOENT));
  EXPECT_NE(PromptFolderError::system(ENOENT), PromptFolderError::system(EACCES));
}

}  // namespace
}  // namespace wf
