#include "platform/linux/qt_alerts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>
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

// Whether the label breaks a line of its text at its width: it is then
// taller than where every line has room.
bool breaksALine(const QLabel& label) {
  constexpr int roomForAnyLine = 100000;
  return label.heightForWidth(label.width()) > label.heightForWidth(roomForAnyLine);
}

// Qt would wrap the informative text at the message's width and break a
// path after any "/"; a line is kept whole where the alert can be that
// wide, and only a line wider than it can be breaks.
TEST(QtAlerts, EachInformativeLineStaysWholeWhereTheAlertCanHoldIt) {
  auto guide = [](const std::string& where) {
    return "The guide is the file\n" + where + "\nOpen it in a web browser.";
  };
  struct Case {
    const char* name;
    std::string informative;
    bool whole;
  };
  const Case cases[] = {
      {"an installed guide", guide("/usr/local/share/doc/Wrenfold/guide.html"), true},
      {"a guide in a build folder", guide("/root/wt-guide-opener/build/default/share/doc/Wrenfold/guide.html"), true},
      {"a path with spaces", guide("/home/ada/My Apps/Wrenfold 0.1/share/doc/Wrenfold/guide.html"), true},
      {"an address", "The guide is at\nhttps://example.com/guides/wrenfold/getting-started\nOpen it in a web browser.",
       true},
      {"a path wider than an alert can be",
       guide("/home/ada/" + std::string(120, 'x') + "/share/doc/Wrenfold/guide.html"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto box = QtAlerts::makeBox("Couldn't open the guide", c.informative);
    box->show();
    QCoreApplication::processEvents();
    QLabel* informative = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (label->text() == box->informativeText()) informative = label;
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(breaksALine(*informative), !c.whole);
    // Nothing is cut: the box holds every line it laid out.
    EXPECT_GE(informative->height(), informative->heightForWidth(informative->width()));
    EXPECT_LE(informative->width(), box->width());
    box->close();
  }
}

}  // namespace
}  // namespace wf
