/*
 * Runs the section's functions over tables of named cases and compares the results with the
 * expected texts and states. The first table covers how the dictate key is picked, the last one
 * what each model status shows.
 */
#include "app/settings/dictation_section.h"

#include <gtest/gtest.h>

#include "app/dictation/dictation_model_texts.h"

namespace wf {
namespace {

using S = DictationModelStatus;
using Rows = DictationSection::ModelRows;

// The random id and fixed name do not matter here: dictateKey looks only at a row's action and key
// code.
Shortcut row(std::uint16_t keyCode, ShortcutAction action, bool enabled = true) {
  return Shortcut(Uuid::random(), keyCode, "row", std::move(action), enabled);
}

TEST(DictationSection, TheSwitchNamesTheKeyOfTheFirstDictateShortcut) {
  struct Case {
    const char* name;
    std::vector<Shortcut> shortcuts;
    std::string key;
  };
  // In the case with two dictate rows the later one is on key 49, Space, which is also the
  // fallback, so getting T (key 17) shows that the search stopped at the first. Rows that are
  // switched off or lack a key still count as found, and a code without a name is shown by its
  // number.
  const std::vector<Case> cases = {
      {"no shortcuts at all", {}, "⇪+Space"},
      {"no dictate shortcut", {row(2, ShortcutAction::insertDate("yyyy")), row(9, ShortcutAction::pastePlainText())},
       "⇪+Space"},
      {"the first of two dictate shortcuts",
       {row(2, ShortcutAction::insertDate("yyyy")), row(17, ShortcutAction::dictate()),
        row(49, ShortcutAction::dictate())},
       "⇪+T"},
      // The switch names it whether or not the row is switched on.
      {"a switched-off dictate shortcut", {row(3, ShortcutAction::dictate(), false)}, "⇪+F"},
      {"a dictate shortcut without a key", {row(Shortcut::noKey, ShortcutAction::dictate())}, "⇪+—"},
      {"a key without a name", {row(200, ShortcutAction::dictate())}, "⇪+Key 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DictationSection::dictateKey(c.shortcuts), c.key);
    // Built from the same expected key, so the subtitle has to agree with dictateKey.
    EXPECT_EQ(DictationSection::switchSubtitle(c.shortcuts),
              "Hold " + c.key +
                  ", speak, and let go to type what you said at the cursor. Your voice never leaves your computer.");
  }
}

TEST(DictationSection, TheButtonsNameTheModelsSize) {
  // The size comes from the shared label, so a new size leaves this test passing; only the words
  // around it are pinned.
  EXPECT_EQ(DictationSection::downloadTitle(), "Download (" + std::string(modelDownloadSizeLabel) + ")");
  EXPECT_EQ(DictationSection::deleteTitle(), "Delete (" + std::string(modelDownloadSizeLabel) + ")");
}

TEST(DictationSection, WhatTheModelRowsShowInEachStatus) {
  struct Case {
    const char* name;
    S status;
    Rows rows;
  };
  // Fields left out of a row keep their defaults, so each case also checks what must stay off. The
  // downloading rows take their line from the status itself, because its wording is not pinned
  // here.
  const std::vector<Case> cases = {
      {"not downloaded", S::notDownloaded(), {.statusLine = "Not downloaded", .downloadEnabled = true}},
      {"downloading", S::downloading(0.5), {.statusLine = S::downloading(0.5).text(), .progress = 0.5}},
      {"downloading, just begun", S::downloading(0), {.statusLine = S::downloading(0).text(), .progress = 0.0}},
      {"preparing", S::preparing(), {.statusLine = "Preparing for this computer, once (about 45 s)", .showsSpinner = true}},
      {"ready", S::ready(), {.statusLine = "Ready", .deleteEnabled = true}},
      {"failed",
       S::failed("The connection was lost."),
       {.statusLine = "Failed: The connection was lost.",
        .statusIsError = true,
        .downloadEnabled = true,
        .deleteEnabled = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows rows = DictationSection::modelRows(c.status);
    // Compared field by field, since ModelRows defines no equality and a failure then names the
    // field that differs.
    EXPECT_EQ(rows.statusLine, c.rows.statusLine);
    EXPECT_EQ(rows.statusIsError, c.rows.statusIsError);
    EXPECT_EQ(rows.showsSpinner, c.rows.showsSpinner);
    // These are optionals, so no progress and a progress of 0.0 are different results, which the
    // case that has just begun relies on.
    EXPECT_EQ(rows.progress, c.rows.progress);
    EXPECT_EQ(rows.downloadEnabled, c.rows.downloadEnabled);
    EXPECT_EQ(rows.deleteEnabled, c.rows.deleteEnabled);
  }
}

}  // namespace
}  // namespace wf
