#include <gtest/gtest.h>

#include "app/menu/make_section_providers.h"
#include "app/menu/notebook_today_section_provider.h"
#include "app/menu/prompts_section_provider.h"
#include "app/menu/shortcut_section_provider.h"
#include "platform/base/crypto.h"

namespace wf {
namespace {

Uuid uuid(std::string_view text) { return *Uuid::parse(text); }

const Uuid dateID = uuid("00000000-0000-0000-0000-000000000001");
const Uuid unassignedID = uuid("00000000-0000-0000-0000-000000000002");
const Uuid disabledID = uuid("00000000-0000-0000-0000-000000000003");
const Uuid dictateID = uuid("00000000-0000-0000-0000-000000000004");
const Uuid pasteID = uuid("00000000-0000-0000-0000-000000000005");
const Uuid comboID = uuid("00000000-0000-0000-0000-000000000006");

std::vector<Shortcut> sampleShortcuts() {
  return {
      Shortcut(dateID, 2, "Insert Date", ShortcutAction::insertDate("yyyy-MM-dd"), true),
      Shortcut(pasteID, 9, "Paste Plain", ShortcutAction::pastePlainText(), true),
      Shortcut(unassignedID, Shortcut::noKey, "ISO Week", ShortcutAction::insertISOWeek(), true),
      Shortcut(disabledID, 17, "Time", ShortcutAction::insertTime("HH:mm"), false),
      Shortcut(dictateID, 49, "Dictate (hold)", ShortcutAction::dictate(), true),
      Shortcut(comboID, 200, "Combo", ShortcutAction::simulateKeyCombo(0, 0), true),
  };
}

TEST(ShortcutSectionProvider, EnabledShortcutsOfTheCategoryWithTheirKeys) {
  ShortcutSectionProvider dateTime(ShortcutCategory::dateTime, sampleShortcuts());
  EXPECT_EQ(dateTime.id(), "shortcuts.dateTime");
  EXPECT_EQ(dateTime.title(), "Date & Time");
  EXPECT_EQ(dateTime.items(),
            (std::vector<SectionItem>{
                {dateID, "Insert Date", "⇪+D", std::nullopt, SectionItem::Action::runShortcut(dateID)},
                {unassignedID, "ISO Week", "⇪+—", std::nullopt, SectionItem::Action::runShortcut(unassignedID)},
            }));

  ShortcutSectionProvider keyCombo(ShortcutCategory::keyCombo, sampleShortcuts());
  ASSERT_EQ(keyCombo.items().size(), 1u);
  EXPECT_EQ(keyCombo.items()[0].detail, "⇪+Key 200");
}

TEST(MakeSectionProviders, NineProvidersInFixedOrderAndNoDictation) {
  MeetingsSectionProvider meetings(CalendarAccess::granted, {}, {}, Date{}, Calendar::gregorian(TimeZone::utc()));
  auto providers = makeSectionProviders(sampleShortcuts(), {}, meetings, {});
  std::vector<std::string> ids;
  std::vector<std::string> titles;
  for (const auto& provider : providers) {
    ids.push_back(provider->id());
    titles.push_back(provider->title());
    for (const SectionItem& item : provider->items()) EXPECT_NE(item.id, dictateID) << provider->id();
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"meetings", "notebook.today", "prompts", "shortcuts.dateTime",
                                           "shortcuts.clipboard", "shortcuts.notebook", "shortcuts.personalSnippets",
                                           "shortcuts.keyCombo", "shortcuts.appleShortcuts"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"Meetings", "Today's Notes", "Prompts", "Date & Time", "Clipboard",
                                              "Notebook", "Personal Snippets", "Key Combos", "Automations"}));
  EXPECT_EQ(providers[4]->items().size(), 1u);  // the clipboard row
}

TEST(NotebookTodaySectionProvider, OneRowPerEntryThatCopiesItsText) {
  auto zone = *TimeZone::named("Europe/Berlin");
  NotebookEntry plain{.id = uuid("10000000-0000-0000-0000-000000000000"),
                      .text = "first note",
                      .userComment = std::nullopt,
                      .timestamp = *Calendar::gregorian(zone).date(2025, 3, 4, 9, 5),
                      .isHighlighted = false,
                      .source = std::nullopt};
  NotebookEntry starred = plain;
  starred.id = uuid("20000000-0000-0000-0000-000000000000");
  starred.text = "second";
  starred.timestamp = *Calendar::gregorian(zone).date(2025, 3, 4, 17, 45);
  starred.isHighlighted = true;

  NotebookTodaySectionProvider provider({plain, starred}, zone, Locale::posix());
  EXPECT_EQ(provider.id(), "notebook.today");
  EXPECT_EQ(provider.title(), "Today's Notes");
  EXPECT_EQ(provider.items(),
            (std::vector<SectionItem>{
                {plain.id, "first note", "09:05", std::nullopt, SectionItem::Action::copyToClipboard("first note")},
                {starred.id, "second", "17:45", "star.fill", SectionItem::Action::copyToClipboard("second")},
            }));
}

Prompt prompt(std::string name, std::string source, std::string id = "SKILL.md") {
  return Prompt{.id = std::move(id),
                .name = std::move(name),
                .description = "",
                .body = "Body of " + source,
                .source = std::move(source)};
}

TEST(PromptsSectionProvider, TitlesFromHyphenatedNames) {
  struct Case {
    const char* name;
    const char* title;
  };
  const Case cases[] = {
      {"code-review", "Code review"}, {"Code-Review", "Code-Review"}, {"code--review", "code--review"},
      {"code_review", "code_review"}, {"a1-b2-c3", "A1 b2 c3"},       {"-lead", "-lead"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PromptsSectionProvider provider({prompt(c.name, "Team")});
    auto items = provider.items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, c.title);
    EXPECT_EQ(items[0].detail, "Team");
    EXPECT_EQ(items[0].symbolName, std::nullopt);
    EXPECT_EQ(items[0].action, SectionItem::Action::insertPrompt("Body of Team"));
  }
}

TEST(PromptsSectionProvider, RowIdsAreDigestsOfSourceIdAndRepeatCount) {
  PromptsSectionProvider provider(
      {prompt("a", "Team", "x/SKILL.md"), prompt("b", "Team", "x/SKILL.md"), prompt("c", "Other", "x/SKILL.md")});
  auto items = provider.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, Uuid(md5("prompt:Team\nx/SKILL.md\n0")));
  EXPECT_EQ(items[1].id, Uuid(md5("prompt:Team\nx/SKILL.md\n1")));
  EXPECT_EQ(items[2].id, Uuid(md5("prompt:Other\nx/SKILL.md\n0")));
  // Worked out independently: MD5("prompt:Team\nx/SKILL.md\n0").
  EXPECT_EQ(items[0].id.string(), "AB442636-8F07-5C9B-95E9-BEA45F93154B");
  // The same prompts give the same ids on every redraw.
  EXPECT_EQ(PromptsSectionProvider(provider.prompts).items(), items);
}

TEST(StableRowID, TheDigestBytesAsTheyAre) {
  // MD5("") = d41d8cd98f00b204e9800998ecf8427e: no version or variant bits set.
  EXPECT_EQ(stableRowID("").string(), "D41D8CD9-8F00-B204-E980-0998ECF8427E");
}

TEST(SectionItemAction, EqualOnlyForTheSameCaseAndPayload) {
  using A = SectionItem::Action;
  EXPECT_EQ(A::insertText("caf\u00E9"), A::insertText("cafe\u0301"));
  EXPECT_NE(A::insertText("x"), A::insertPrompt("x"));
  EXPECT_NE(A::insertText("x"), A::copyToClipboard("x"));
  EXPECT_NE(A::openMeeting("k"), A::openMeeting("j"));
  EXPECT_EQ(A::requestCalendarAccess(), A::requestCalendarAccess());
  EXPECT_EQ(A::runAppleShortcut("Flow").kind(), A::Kind::runAppleShortcut);
}

}  // namespace
}  // namespace wf
