#include "platform/linux/qt_alerts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>

namespace wf {
namespace {

// What a label shows a person, whatever its text format: the whole text
// selected and read back.
std::string shownText(QLabel& label) {
  label.setTextInteractionFlags(Qt::TextSelectableByMouse);
  label.setSelection(0, int(label.text().size()));
  return label.selectedText().toStdString();
}

// The alert's texts carry names from outside (a scheme file's name, a
// folder's): they show as written, never as markup.
TEST(QtAlerts, TheMessageAndTheInformativeTextShowAsWrittenEvenWhenTheyLookLikeMarkup) {
  const std::string message = "Couldn't import that scheme";
  const std::string informative =
      "<b>x</b>.yaml isn't a colour scheme Wrenfold can read. Use an iTerm2 (.itermcolors), Ghostty or "
      "base16/base24 (.yaml) file.";
  const std::string markedUpMessage = "Couldn't use <a href=\"https://example.com\">that</a> folder";
  struct Case {
    const char* name;
    std::string message;
    std::string informative;
  };
  const Case cases[] = {
      {"a scheme file named with markup", message, informative},
      {"a link in the message", markedUpMessage, "<i>why</i>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = QtAlerts::makeBox(c.message, c.informative);
    std::vector<std::string> shown;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (!label->text().isEmpty()) shown.push_back(shownText(*label));
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected{c.message, c.informative};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  }
}

}  // namespace
}  // namespace wf
