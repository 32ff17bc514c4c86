// The pickers, prompt insertion and the menu window: what each shows, at
// which size, and that nothing is typed before the user's application has
// the keyboard back.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/core/app_state_test_support.h"
#include "app/core/app_window.h"
#include "app/core/simulated_application.h"
#include "app/picker/prompt_folder.h"

namespace wf {
namespace {

using test::AppStateHarness;
using test::RecordingOpener;
using test::SimulatedApplication;

using test::editor;
using test::ourselves;

// The id is random, so a test selects the very row it stored, such as group.items[0], rather than
// building a second one like it.
PickerItem row(std::string label, PickerAction action) {
  return PickerItem{Uuid::random(), std::move(label), std::nullopt, std::move(action), std::nullopt};
}

// Tests open the group by the random id made here. The type matters: aiPrompts sends showPicker to
// the prompt picker, while custom shows the rows given.
PickerGroup groupOf(std::vector<PickerItem> items, PickerGroupType type = PickerGroupType::custom) {
  return PickerGroup{Uuid::random(), "Links", 0, std::move(items), type, false};
}

// An AppState with the editor in front and the picker's and popup's fakes.
struct PickerFixture {
  // Declared before the application, whose initializer uses the harness's keys, pasteboard and
  // scheduler; members are built in the order of declaration.
  AppStateHarness h;
  SimulatedApplication application{h.keys, h.pasteboard, h.scheduler};
  RecordingOpener opener;
  // Refers to the object that build() returns by reference; the fixture must not delete it.
  AppState* state = nullptr;

  // The editor is in front from the start, so a picker opened before panelTakesFocus() finds it
  // there and remembers it as the application to return to.
  PickerFixture() {
    h.workspace.setFrontmostApplication(editor);
    state = &h.build();
    state->setOpenWindowAction(&opener);
  }

  // Our panel takes the keyboard, as on X11.
  void panelTakesFocus() { h.workspace.simulateActivation(ourselves); }

  // Each pair is a path relative to the folder and the file's text. The function must return void
  // for ASSERT_TRUE to compile in it, and a failure there leaves this helper but not the calling
  // test.
  void addPromptFolder(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string folder = h.home.path() + "/prompts";
    for (const auto& [relative, text] : files) {
      // An output stream creates no directories, so a nested path such as summarise/SKILL.md needs
      // its parent first.
      std::filesystem::create_directories(std::filesystem::path(folder + "/" + relative).parent_path());
      // The stream is a temporary: it is flushed and closed at the end of this statement, before
      // the folder is added.
      std::ofstream(folder + "/" + relative) << text;
    }
    // Needed when the list of files is empty; otherwise the loop has already made the folder and
    // this changes nothing.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(state->promptsStore().addFolder(folder));
  }

  // Lets the capture, the scan and the publishing run.
  void settle(double seconds = 1.0) {
    // Queue work and timers start one another: the capture leads to a scan, the scan to a picker
    // or a paste. One drain and one long advance could stop halfway, so they alternate; the
    // default second passes in ten steps of 0.1.
    for (int round = 0; round < 10; ++round) {
      h.queues.drainAll();
      h.scheduler.advance(seconds / 10);
    }
  }
};

TEST(AppStatePickers, AGroupPickerShowsItsRowsInAPanelSizedByTheirNumber) {
  struct Case {
    const char* name;
    std::size_t rows;
    PanelSize size;
  };
  // The heights fit 50 plus 36 for a row: three rows give 50 + 108 = 158. Twelve would give 482,
  // but 338 is 50 + 8 * 36, so a long list stops growing at the height of eight rows.
  const Case cases[] = {{"empty", 0, {360, 50}}, {"three rows", 3, {360, 158}}, {"twelve rows", 12, {360, 338}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickerFixture f;
    std::vector<PickerItem> items;
    for (std::size_t i = 0; i < c.rows; ++i) items.push_back(row("Row " + std::to_string(i), PickerAction::freeInput()));
    PickerGroup group = groupOf(items);
    // openPicker looks the id up in the published groups, so the group has to be set first.
    f.state->pickerGroups.set({group});
    f.state->openPicker(group.id);
    ASSERT_EQ(f.h.pickerPanel->shown().size(), 1u);
    EXPECT_EQ(f.h.pickerPanel->shown()[0].size, c.size);
    EXPECT_FALSE(f.h.pickerPanel->shown()[0].hasOutsideClickAction);
    ASSERT_NE(f.state->picker(), nullptr);
    EXPECT_EQ(f.state->picker()->items(), items);
    EXPECT_FALSE(f.state->picker()->showsPreview());
  }
}

TEST(AppStatePickers, AnUnknownGroupOpensNothing) {
  PickerFixture f;
  f.state->openPicker(Uuid::random());
  EXPECT_TRUE(f.h.pickerPanel->shown().empty());
  EXPECT_EQ(f.state->picker(), nullptr);
}

TEST(AppStatePickers, AChosenSnippetIsPastedOnlyOnceTheEditorHasTheKeyboardBack) {
  PickerFixture f;
  f.h.pasteboard.simulateOtherAppCopy("user's clipboard");
  PickerGroup group = groupOf({row("Sign-off", PickerAction::insertText("Best, Ada"))});
  f.state->pickerGroups.set({group});
  f.state->openPicker(group.id);
  // With our panel in front, the paste has to wait for the editor's activation. Without this line
  // the editor would still count as frontmost and the wait would not be tested.
  f.panelTakesFocus();

  f.state->picker()->select(group.items[0]);
  EXPECT_FALSE(f.h.pickerPanel->isShown());
  // The editor is known here because showPicker noted the frontmost application before the panel
  // took the keyboard.
  EXPECT_EQ(f.h.workspace.activationRequests().back(), editor);
  // Asking for the activation is not enough: half a second passes without it and nothing is typed.
  f.h.scheduler.advance(0.5);
  EXPECT_TRUE(f.application.pasted().empty());

  f.h.workspace.simulateActivation(editor);
  // The settle delay counts from the activation. The two advances meet its edge: 0.01 short of it
  // nothing is pasted, and at it the text is.
  f.h.scheduler.advance(FocusHandback::settleDelay - 0.01);
  EXPECT_TRUE(f.application.pasted().empty());
  f.h.scheduler.advance(0.01);
  EXPECT_EQ(f.application.pasted(), std::vector<std::string>{"Best, Ada"});
  // The paste goes through the pasteboard, and the user's own text is put back some time after it.
  f.h.scheduler.advance(1.0);
  EXPECT_EQ(f.h.pasteboard.string(), "user's clipboard");
}

TEST(AppStatePickers, NothingIsTypedWhenTheEditorNeverComesBack) {
  PickerFixture f;
  PickerGroup group = groupOf({row("Sign-off", PickerAction::insertText("Best, Ada"))});
  f.state->pickerGroups.set({group});
  f.state->openPicker(group.id);
  f.panelTakesFocus();
  f.state->picker()->select(group.items[0]);
  f.h.scheduler.advance(FocusHandback::activationTimeout);
  // The activation comes once the wait has timed out. The step was dropped by then, so a late
  // return of the editor must not type into it.
  f.h.workspace.simulateActivation(editor);
  f.h.scheduler.advance(1.0);
  EXPECT_TRUE(f.application.pasted().empty());
}

TEST(AppStatePickers, EachRowActionRunsAfterThePanelIsGone) {
  PickerFixture f;
  PickerGroup group = groupOf({
      row("Docs", PickerAction::openURL("https://example.com/docs")),
      row("Free", PickerAction::freeInput()),
  });
  f.state->pickerGroups.set({group});

  f.state->openPicker(group.id);
  // A link does not go through the focus handback, so it is opened within select(), without any
  // advance of the scheduler.
  f.state->picker()->select(group.items[0]);
  EXPECT_FALSE(f.h.pickerPanel->isShown());
  EXPECT_EQ(f.h.workspace.openedURLs(), std::vector<std::string>{"https://example.com/docs"});

  f.state->openPicker(group.id);
  // Free input matches none of the handled actions: the panel closes and the keyboard goes back,
  // with no key, message or further link.
  f.state->picker()->select(group.items[1]);
  f.h.scheduler.advance(1.0);
  EXPECT_FALSE(f.h.pickerPanel->isShown());
  EXPECT_EQ(f.h.workspace.openedURLs().size(), 1u);
  EXPECT_TRUE(f.application.keysSeen().empty());
  EXPECT_TRUE(f.h.feedback->texts().empty());
}

TEST(AppStatePickers, EscapeClosesThePickerAndGivesTheKeyboardBack) {
  PickerFixture f;
  PickerGroup group = groupOf({row("Free", PickerAction::freeInput())});
  f.state->pickerGroups.set({group});
  f.state->openPicker(group.id);
  f.panelTakesFocus();
  f.state->picker()->cancel();
  EXPECT_FALSE(f.h.pickerPanel->isShown());
  // Comparing the whole list also shows that the editor was asked for exactly once.
  EXPECT_EQ(f.h.workspace.activationRequests(), std::vector<RunningApplication>{editor});
}

TEST(AppStatePickers, WithoutPromptsThePromptPickerOpensThePromptSettings) {
  struct Case {
    const char* name;
    bool folderWithoutPrompts;
  };
  // The two cases leave openPromptPicker at different points: without a folder it opens the
  // settings at once, while a folder without prompts is noticed after the capture and the rescan.
  for (const Case& c : {Case{"no prompt folder", false}, Case{"a folder without prompts", true}}) {
    SCOPED_TRACE(c.name);
    PickerFixture f;
    if (c.folderWithoutPrompts) f.addPromptFolder({{"notes.txt", "not a prompt"}});
    f.state->openPicker(PickerGroup::builtInPromptsID());
    f.settle();
    EXPECT_EQ(*f.state->settingsTab, SettingsTab::prompts);
    EXPECT_EQ(f.opener.opened, std::vector<std::string>{std::string(AppWindow::settings)});
    EXPECT_EQ(f.h.activation.activationCount(), 1);
    EXPECT_TRUE(f.h.pickerPanel->shown().empty());
  }
}

TEST(AppStatePickers, APromptPickedIsTypedWithTheSelectionAndClipboardCapturedBeforeThePickerOpened) {
  PickerFixture f;
  f.addPromptFolder({{"summarise/SKILL.md", "---\nname: summarise\ndescription: Short.\n---\nSummarise: "
                                             "{{selection}} ({{date}}) [{{clipboard}}]"},
                     {"polish.md", "Polish {{selection}}"}});
  f.h.pasteboard.simulateOtherAppCopy("old clip");
  f.application.selectText("abc");
  // A prompts group of the user's opens the same picker as the built-in.
  PickerGroup group = groupOf({row("ignored", PickerAction::freeInput())}, PickerGroupType::aiPrompts);
  // The group's own row never shows: showPicker turns to the prompt picker before it reads the
  // items.
  f.state->pickerGroups.set({group});
  f.state->openPicker(group.id);
  f.settle();

  ASSERT_EQ(f.h.pickerPanel->shown().size(), 1u);
  EXPECT_EQ(f.h.pickerPanel->shown()[0].size, (PanelSize{480, 271}));
  PickerView* picker = f.state->picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->showsPreview());
  ASSERT_EQ(picker->items().size(), 2u);
  // Polish comes first in the list although its file was added second, so Summarise is at index 1.
  EXPECT_EQ(picker->items()[1].label, "Summarise");
  EXPECT_EQ(picker->items()[1].subtitle, "prompts · Short.");
  // The capture put the user's clipboard back before the picker opened.
  EXPECT_EQ(f.h.pasteboard.string(), "old clip");

  // The selection and clipboard were stored with the picker's select handler, so no second copy is
  // made. The placeholders become "abc", the harness clock's date 2025-06-10 and "old clip".
  picker->select(picker->items()[1]);
  f.settle();
  EXPECT_EQ(f.application.pasted(), std::vector<std::string>{"Summarise: abc (2025-06-10) [old clip]"});
  EXPECT_EQ(f.h.pasteboard.string(), "old clip");
}

TEST(AppStatePickers, APromptRowOfAGroupCopiesTheSelectionAfterTheEditorIsBack) {
  PickerFixture f;
  PickerGroup group = groupOf({row("Quote", PickerAction::insertPrompt("> {{selection}}"))});
  f.state->pickerGroups.set({group});
  f.application.selectText("wise words");
  f.state->openPicker(group.id);
  f.panelTakesFocus();
  f.state->picker()->select(group.items[0]);
  f.h.scheduler.advance(0.5);
  // Unlike the prompt picker, a prompt row in a group captures after the pick. Even the copy key
  // has to wait, or it would go to our panel instead of the editor.
  EXPECT_TRUE(f.application.keysSeen().empty());
  f.h.workspace.simulateActivation(editor);
  f.settle();
  EXPECT_EQ(f.application.keysSeen(), (std::vector<std::string>{"cmd-c", "cmd-v"}));
  EXPECT_EQ(f.application.pasted(), std::vector<std::string>{"> wise words"});
}

TEST(AppStatePickers, InsertingAPromptReportsAnEmptyResult) {
  PickerFixture f;
  // No text is selected, so the placeholder fills to an empty string, and insertCustomText reports
  // that instead of pasting.
  f.state->insertPrompt("{{selection}}");
  f.settle();
  EXPECT_TRUE(f.application.pasted().empty());
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Nothing to insert"});
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
}

// A shared prompt folder may hold a prompt that repeats a placeholder as
// often as its file's size allows; filled with a large clipboard it would
// take gigabytes. It is refused with a message, and the person's clipboard
// and application are left as they were.
TEST(AppStatePickers, APromptTooLongOnceFilledIsRefusedAndNothingIsTyped) {
  PickerFixture f;
  constexpr std::string_view placeholder = "{{clipboard}}";
  std::string body;
  // 20,164 placeholders, as many as a prompt file holds.
  for (std::size_t i = 0; i < PromptFolder::promptFileLimit / placeholder.size(); ++i) body += placeholder;
  f.addPromptFolder({{"echo.md", body}});
  // Each placeholder is 13 characters, so the limit is at least 20,164 * 13 = 262,132 bytes. A
  // clipboard of that size repeated 20,164 times would come to more than 5 GB.
  const std::string clipboard(PromptFolder::promptFileLimit, 'c');
  f.h.pasteboard.simulateOtherAppCopy(clipboard);
  f.application.selectText("abc");
  f.state->openPicker(PickerGroup::builtInPromptsID());
  f.settle();
  PickerView* picker = f.state->picker();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->items().size(), 1u);
  // Read after the capture, which uses the pasteboard itself, so that a later difference can come
  // only from the pick. Comparing the text alone would miss a write that was put back.
  const std::int64_t changeCount = f.h.pasteboard.changeCount();

  picker->select(picker->items()[0]);
  f.settle();
  EXPECT_EQ(f.h.feedback->texts(), std::vector<std::string>{"Filled prompt too long to insert"});
  EXPECT_EQ(f.state->caret().state(), CaretState::oops);
  // Only the copy of the selection, before the picker opened.
  EXPECT_EQ(f.application.keysSeen(), std::vector<std::string>{"cmd-c"});
  EXPECT_TRUE(f.application.pasted().empty());
  EXPECT_EQ(f.h.pasteboard.changeCount(), changeCount);
  EXPECT_EQ(f.h.pasteboard.string(), clipboard);
}

TEST(AppStatePickers, AHeldKeyStartsOneCaptureAtATime) {
  PickerFixture f;
  f.application.selectText("abc");
  f.state->insertPrompt("[{{selection}}]");
  // The first capture is still running, so this call returns at once. It is dropped, not queued:
  // one copy and one paste follow.
  f.state->insertPrompt("[{{selection}}]");
  f.settle();
  EXPECT_EQ(f.application.keysSeen(), (std::vector<std::string>{"cmd-c", "cmd-v"}));
  // The finished capture has cleared the flag, so a new insertion is accepted.
  f.state->insertPrompt("({{selection}})");
  f.settle();
  EXPECT_EQ(f.application.pasted(), (std::vector<std::string>{"[abc]", "(abc)"}));
}

TEST(AppStateMenuPanel, ADoubleTapShowsAndHidesTheMenuWindowAndAClickElsewhereHidesIt) {
  PickerFixture f;
  // No panel is set yet, and the fake opener supplies none, so the toggle ends before it activates
  // the application.
  f.state->toggleMenuPanel();
  f.h.scheduler.runUntilIdle();
  EXPECT_TRUE(f.h.activation.activationCount() == 0);

  f.state->setMenuBarPanel(&f.h.menuBarPanel);
  f.state->toggleMenuPanel();
  // The toggle is posted to the main queue, so nothing changes until the scheduler runs.
  EXPECT_FALSE(f.h.menuBarPanel.isVisible());
  f.h.scheduler.runUntilIdle();
  EXPECT_TRUE(f.h.menuBarPanel.isVisible());
  EXPECT_EQ(f.h.activation.activationCount(), 1);
  EXPECT_TRUE(f.h.menuBarPanel.hasFocusObservers());

  f.state->toggleMenuPanel();
  f.h.scheduler.runUntilIdle();
  EXPECT_FALSE(f.h.menuBarPanel.isVisible());
  EXPECT_FALSE(f.h.menuBarPanel.hasFocusObservers());

  f.state->toggleMenuPanel();
  f.h.scheduler.runUntilIdle();
  f.h.menuBarPanel.simulateFocusLoss();
  // Losing the focus only queues the hiding; the panel goes on the next turn, when the state
  // checks that it is still the current one.
  EXPECT_TRUE(f.h.menuBarPanel.isVisible());
  f.h.scheduler.runUntilIdle();
  EXPECT_FALSE(f.h.menuBarPanel.isVisible());
  EXPECT_FALSE(f.h.menuBarPanel.hasFocusObservers());
  f.state->setMenuBarPanel(nullptr);
}

TEST(AppStateMenuPanel, AMenuActionRunsInThePreviousApplication) {
  struct Case {
    const char* name;
    bool editorInFront;
    bool editorComesBack;
    std::vector<std::string> ran;
  };
  // The first case needs no activation because the editor never lost the front. The last one ends
  // by timeout, and its action is dropped.
  const Case cases[] = {
      {"already in front", true, false, {"action"}},
      {"comes back", false, true, {"action"}},
      {"never comes back", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickerFixture f;
    f.state->setMenuBarPanel(&f.h.menuBarPanel);
    f.state->toggleMenuPanel();
    f.h.scheduler.runUntilIdle();
    if (!c.editorInFront) f.panelTakesFocus();
    std::vector<std::string> ran;
    f.state->runInPreviousApp([&ran] { ran.push_back("action"); });
    // The menu hides within the call, while the action itself waits for the handback.
    EXPECT_FALSE(f.h.menuBarPanel.isVisible());
    EXPECT_FALSE(f.h.menuBarPanel.hasFocusObservers());
    if (c.editorComesBack) {
      f.h.scheduler.advance(0.3);
      f.h.workspace.simulateActivation(editor);
    }
    f.h.scheduler.advance(FocusHandback::settleDelay - 0.01);
    // The settle delay holds even when the editor was in front all along.
    EXPECT_TRUE(ran.empty());
    // Long enough to finish the settle delay or, in the last case, to pass the activation timeout,
    // so no handback is left waiting.
    f.h.scheduler.advance(2.0);
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(f.state->focusHandback().isWaiting());
    f.state->setMenuBarPanel(nullptr);
  }
}

TEST(AppStateMenuPanel, OfTwoMenuActionsInQuickSuccessionOnlyTheSecondRuns) {
  PickerFixture f;
  f.panelTakesFocus();
  std::vector<std::string> ran;
  f.state->runInPreviousApp([&ran] { ran.push_back("first"); });
  f.h.scheduler.advance(0.1);
  // The first action is still waiting, as the editor has not been activated. The new request takes
  // its place, so the single activation below runs the second action alone.
  f.state->runInPreviousApp([&ran] { ran.push_back("second"); });
  f.h.workspace.simulateActivation(editor);
  f.h.scheduler.advance(2.0);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace wf
