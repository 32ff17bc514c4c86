// The picker as people see it, light and dark: a snippet group and the
// prompt picker, each with every row and filtered by a search, in its
// floating panel, into the gallery.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/core/ui/app_palette.h"
#include "app/picker/ui/floating_panel.h"
#include "app/picker/ui/picker_window.h"
#include "tests/support/gallery.h"
#include "tests/support/qt_warning_guard.h"

namespace wf {
namespace {

PickerItem row(std::string label, std::string subtitle, PickerAction action) {
  return {Uuid::random(), std::move(label), std::move(subtitle), std::move(action), std::nullopt};
}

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
    auto item = row(label, std::string(text).substr(0, 60), PickerAction::insertText(text));
    if (rows.size() < 9) item.quickSelectIndex = static_cast<std::int64_t>(rows.size() + 1);
    rows.push_back(std::move(item));
  }
  return rows;
}

std::vector<PickerItem> promptRows() {
  return {
      row("summarise-selection", "Summarise the selected text in three to five bullet points.",
          PickerAction::insertPrompt("Summarise the text below in three to five short bullet points. Keep names, "
                                     "numbers and dates exactly as written.\n\n{{selection}}\n")),
      row("polish-my-writing", "Fix grammar, spelling and flow in the selected text while keeping its voice.",
          PickerAction::insertPrompt("Polish the writing below. Fix grammar, spelling and punctuation and smooth "
                                     "awkward sentences, but keep my voice, meaning and formatting. Reply with the "
                                     "revised text only.\n\n{{selection}}\n")),
      row("turn-notes-into-tasks", "Turn the selected notes into a checklist of next actions with owners and due dates.",
          PickerAction::insertPrompt("Turn the notes below into a Markdown checklist of concrete next actions. Start "
                                     "each task with a verb, and add the owner and due date in brackets when the "
                                     "notes give them. Today is {{date}}.\n\n{{selection}}\n")),
      row("explain-like-a-colleague", "Explain the selected code or text to a new teammate.",
          PickerAction::insertPrompt("Explain the following to a colleague who just joined the team. Define any "
                                     "jargon the first time it appears.\n\n{{selection}}\n")),
      row("draft-a-reply", "Draft a friendly, short reply to the selected message.",
          PickerAction::insertPrompt("Draft a reply to the message below. Keep it friendly and under 120 words, "
                                     "and answer every question it asks.\n\n{{selection}}\n")),
  };
}

struct Case {
  const char* group;
  const char* state;
  bool prompts;
  const char* search;
  std::vector<std::string> listed;
};

TEST(PickerGallery, RendersEachGroupAndStateLightAndDark) {
  test::QtWarningGuard warnings;
  const Case cases[] = {
      {"snippets", "all", false, "", {}},
      {"snippets", "filtered", false, "example.org", {"Meeting link", "Calendar"}},
      {"prompts", "all", true, "", {}},
      {"prompts", "filtered", true, "selected", {"summarise-selection", "polish-my-writing", "turn-notes-into-tasks",
                                                 "explain-like-a-colleague", "draft-a-reply"}},
  };
  const Theme theme{CaretColour(CaretColour::iris).tones()};
  for (const Case& c : cases) {
    for (ColourScheme scheme : {ColourScheme::light, ColourScheme::dark}) {
      const char* schemeName = scheme == ColourScheme::light ? "light" : "dark";
      SCOPED_TRACE(std::string(c.group) + " " + c.state + " " + schemeName);
      auto items = c.prompts ? promptRows() : snippetRows();
      const std::size_t count = items.size();
      PickerWindow picker({.items = std::move(items), .showsPreview = c.prompts, .onSelect = {}, .onCancel = {}});
      const PanelSize size = c.prompts ? PickerView::promptPickerSize(count) : PickerView::groupPickerSize(count);
      FloatingPanel panel(QSize(int(size.width), int(size.height)), true);
      panel.setColourScheme(scheme);
      panel.setPalette(makeAppPalette(theme, scheme));
      picker.setParent(panel.contentView());
      picker.setGeometry(panel.rect());
      panel.show();
      QTest::keyClicks(&picker.searchField(), QString::fromUtf8(c.search));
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
      EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(int(size.width), int(size.height)));
      const QColor backdrop = scheme == ColourScheme::light ? QColor(0xD8, 0xDC, 0xE2) : QColor(0x1B, 0x1D, 0x22);
      test::writeToGallery(test::onBackdrop(image, backdrop),
                           QStringLiteral("picker-%1-%2-%3").arg(c.group, c.state, schemeName));
      picker.setParent(nullptr);
    }
  }
}

}  // namespace
}  // namespace wf
