// The picker as people see it, light and dark: a snippet group and the
// prompt picker (its rows made by the program from prompt folders), each
// with every row and filtered by a search, in its floating panel, into the
// gallery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/core/app_state_test_support.h"
#include "app/core/ui/app_palette.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/picker_window.h"
#include "tests/support/gallery.h"
#include "tests/support/qt_warning_guard.h"

namespace wf {
namespace {

// Gives the row a fresh random id and leaves its last field empty; snippetRows() sets the
// quick-select number afterwards.
PickerItem row(std::string label, std::string subtitle, PickerAction action) {
  return {Uuid::random(), std::move(label), std::move(subtitle), std::move(action), std::nullopt};
}

// Builds ten rows in the order of the table. The filtered snippet case expects just "Meeting link"
// and "Calendar", so a new text that contains that case's search term changes its expected list.
std::vector<PickerItem> snippetRows() {
  const std::pair<const char*, const char*> snippets[] = {
      {"Sign-off", "Best regards,\nAna Lindqvist"},
      {"Address", "Hauptstraße 5, 10827 Berlin"},
      {"Phone", "+49 30 1234 5678"},
      {"Meeting link", "https://meet.example.org/ana-lindqvist"},
      {"Thanks", "Thank you for your help, I really appreciate it!"},
      {"Out of office", "I'm away until Monday 12 January with limited access to email."},
      {"Bank details", "IBAN DE89 3704 0044 0532 0130 00 · BIC COBADEFFXXX"},
      {"Calendar", "Book a time that suits you: https://cal.example.org/ana"},
      {"Shrug", "¯\\_(ツ)_/¯"},
      {"Review request", "Could you take a look at this when you have a moment?"},
  };
  std::vector<PickerItem> rows;
  for (const auto& [label, text] : snippets) {
    // The subtitle is cut at 60 bytes, not characters, while the action keeps the whole text. Of
    // these texts just "Out of office" is longer: its 62 bytes end at "to emai". A longer text
    // with a multi-byte character across the cut would leave broken UTF-8.
    auto item = row(label, std::string(text).substr(0, 60), PickerAction::insertText(text));
    // The size is read before the row is added, so the first row gets 1, the ninth gets 9 and the
    // tenth, "Review request", has no number.
    if (rows.size() < 9) item.quickSelectIndex = static_cast<std::int64_t>(rows.size() + 1);
    rows.push_back(std::move(item));
  }
  return rows;
}

// A person's own prompt folder, laid out as Agent Skills: each prompt a
// SKILL.md whose front matter names and describes it.
struct PromptFile {
  // Serves as both the folder's name and the front matter's name; "draft-a-reply" is listed as
  // "Draft a reply".
  const char* name;
  // Written unquoted on one front matter line, so it must hold no line break.
  const char* description;
  const char* body;
};
// Each description contains "selected", which the filtered prompt case searches for and expects to
// find in all five. The order here differs from the listed one, so the label test also shows that
// the rows are sorted.
const PromptFile ownPrompts[] = {
    {"summarise-selection", "Summarise the selected text in three to five bullet points.",
     "Summarise the text below in three to five short bullet points. Keep names, numbers and dates exactly as "
     "written.\n\n{{selection}}"},
    {"polish-my-writing", "Fix grammar, spelling and flow in the selected text while keeping its voice.",
     "Polish the writing below. Fix grammar, spelling and punctuation and smooth awkward sentences, but keep my "
     "voice, meaning and formatting. Reply with the revised text only.\n\n{{selection}}"},
    {"turn-notes-into-tasks", "Turn the selected notes into a checklist of next actions with owners and due dates.",
     "Turn the notes below into a Markdown checklist of concrete next actions. Start each task with a verb, and add "
     "the owner and due date in brackets when the notes give them. Today is {{date}}.\n\n{{selection}}"},
    {"explain-like-a-colleague", "Explain the selected code or text to a new teammate.",
     "Explain the following to a colleague who just joined the team. Define any jargon the first time it "
     "appears.\n\n{{selection}}"},
    {"draft-a-reply", "Draft a friendly, short reply to the selected message.",
     "Draft a reply to the message below. Keep it friendly and under 120 words, and answer every question it "
     "asks.\n\n{{selection}}"},
};

// The prompt picker's rows and panel size as the program makes them: the
// prompts store scans the person's folder "Prompts" and a plugin's folder
// (a copy of a published one), and the application opens the picker over
// what it found.
struct PromptPicker {
  // Stays empty when no picker opened, which the comparison of labels then reports.
  std::vector<PickerItem> rows;
  bool showsPreview = false;
  PanelSize size;
};

// Runs the application in a harness that lives as long as this call, so what the tests need is
// copied into the result before the harness goes.
PromptPicker openedPromptPicker() {
  test::AppStateHarness h;
  h.workspace.setFrontmostApplication(test::editor);
  AppState& state = h.build();
  const std::filesystem::path folder = std::filesystem::path(h.home.path()) / "Prompts";
  for (const PromptFile& prompt : ownPrompts) {
    std::filesystem::create_directories(folder / prompt.name);
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // disk before addFolder() is called.
    std::ofstream(folder / prompt.name / "SKILL.md")
        << "---\nname: " << prompt.name << "\ndescription: " << prompt.description << "\n---\n\n"
        << prompt.body << "\n";
  }
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_TRUE(state.promptsStore().addFolder(folder.string()));
  EXPECT_TRUE(state.promptsStore().addFolder(WF_FIXTURES_DIR "/skills/superpowers"));
  state.openPicker(PickerGroup::builtInPromptsID());
  // The selection's capture, the scan on its queue and the picker's opening.
  for (int round = 0; round < 10; ++round) {
    // Queued work may set a timer and a timer may queue more work, so the two are run in turn: ten
    // rounds advance the clock by 1.0 in all.
    h.queues.drainAll();
    h.scheduler.advance(0.1);
  }
  PromptPicker opened;
  if (PickerView* picker = state.picker()) {
    opened.rows = picker->items();
    opened.showsPreview = picker->showsPreview();
  }
  // The last recorded showing is the one openPicker() led to; without one the size keeps its
  // default.
  if (!h.pickerPanel->shown().empty()) opened.size = h.pickerPanel->shown().back().size;
  return opened;
}

// The prompt rows read as the program shows them: titles from their
// names, their source before their description.
TEST(PickerGallery, ThePromptRowsAreThoseTheProgramShows) {
  const PromptPicker picker = openedPromptPicker();
  std::vector<std::string> labels, subtitles;
  for (const PickerItem& row : picker.rows) {
    labels.push_back(row.label);
    subtitles.push_back(row.subtitle.value_or("(none)"));
  }
  // The person's five prompts come first, then the five of the plugin's folder, each group in
  // alphabetical order.
  EXPECT_EQ(labels, (std::vector<std::string>{"Draft a reply", "Explain like a colleague", "Polish my writing",
                                              "Summarise selection", "Turn notes into tasks", "Brainstorming",
                                              "Dispatching parallel agents", "Systematic debugging",
                                              "Test driven development", "Using git worktrees"}));
  // An ASSERT, since the lines below index into the list and must not run on a shorter one.
  ASSERT_EQ(subtitles.size(), 10u);
  EXPECT_EQ(subtitles[4], "Prompts · Turn the selected notes into a checklist of next actions with owners and due dates.");
  // Index 7 is "Systematic debugging", the third row from the plugin's folder. Its beginning is
  // enough to show the source and the start of the description.
  EXPECT_TRUE(subtitles[7].starts_with("superpowers · Use when encountering any bug")) << subtitles[7];
  EXPECT_TRUE(picker.showsPreview);
  EXPECT_EQ(picker.size, PickerView::promptPickerSize(10));
}

// One picture's content: `group` and `state` go into its file name, `prompts` chooses the rows and
// `search` is typed into the field. An empty `listed` means that the labels are not compared.
struct Case {
  const char* group;
  const char* state;
  bool prompts;
  const char* search;
  std::vector<std::string> listed;
};

// Four cases in two schemes give eight images. Each pass builds its own picker and panel, types
// the search as key presses, checks the listed rows and then grabs the panel.
TEST(PickerGallery, RendersEachGroupAndStateLightAndDark) {
  test::QtWarningGuard warnings;
  // Opened once and shared by the prompt cases, as scanning the folders again would give them
  // nothing new.
  const PromptPicker prompts = openedPromptPicker();
  const Case cases[] = {
      {"snippets", "all", false, "", {}},
      {"snippets", "filtered", false, "example.org", {"Meeting link", "Calendar"}},
      {"prompts", "all", true, "", {}},
      {"prompts", "filtered", true, "selected", {"Draft a reply", "Explain like a colleague", "Polish my writing",
                                                 "Summarise selection", "Turn notes into tasks"}},
  };
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  for (const Case& c : cases) {
    for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
      const char* schemeName = scheme == ColourScheme::light ? "light" : "dark";
      SCOPED_TRACE(std::string(c.group) + " " + c.state + " " + schemeName);
      // The prompt rows are copied here, so moving `items` into the picker leaves them whole for
      // the next pass.
      auto items = c.prompts ? prompts.rows : snippetRows();
      // Worked out before `items` is moved from, and from the unfiltered count, so a filtered
      // picture keeps the full panel size.
      const PanelSize size = c.prompts ? prompts.size : PickerView::groupPickerSize(items.size());
      PickerWindow picker({.items = std::move(items), .showsPreview = c.prompts && prompts.showsPreview,
                           .onSelect = {}, .onCancel = {}});
      FloatingPanel panel(QSize(int(size.width), int(size.height)), true);
      panel.setColourScheme(scheme);
      panel.setPalette(makeAppPalette(theme, scheme));
      picker.setParent(panel.contentView());
      picker.setGeometry(panel.rect());
      panel.show();
      // The keys pass through the picker's event filter and the field's textChanged signal, the
      // same path as real typing. An empty search sends none.
      QTest::keyClicks(&picker.searchField(), QString::fromUtf8(c.search));
      // Sends the unfiltered prompt list through the picker's Down key handling before the picture
      // is taken.
      if (c.prompts && *c.search == '\0') QTest::keyClick(&picker.searchField(), Qt::Key_Down);

      std::vector<std::string> listed;
      for (const auto& item : picker.filteredItems()) listed.push_back(item.label);
      if (!c.listed.empty()) {
        EXPECT_EQ(listed, c.listed);
      }
      if (c.prompts) {
        EXPECT_FALSE(picker.preview()->toPlainText().isEmpty());
      }

      const QImage image = panel.grab().toImage();
      // A grab is measured in device pixels: at a ratio of 2, a panel 500 wide gives an image 1000
      // wide, so the ratio is divided out first.
      EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(int(size.width), int(size.height)));
      const QColor backdrop = scheme == ColourScheme::light ? QColor(0xD8, 0xDC, 0xE2) : QColor(0x1B, 0x1D, 0x22);
      test::writeToGallery(test::onBackdrop(image, backdrop),
                           QStringLiteral("picker-%1-%2-%3").arg(c.group, c.state, schemeName));
      // The panel is declared after the picker and so destroyed first. It would delete the picker
      // as its child, though that lives on the stack, so the picker is taken out beforehand.
      picker.setParent(nullptr);
    }
  }
}

}  // namespace
}  // namespace wf
