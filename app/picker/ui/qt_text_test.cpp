#include "app/picker/ui/qt_text.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeySequence>

namespace wf {
namespace {

// What the user or another program named is shown as it is by a widget
// that reads "&" as a mnemonic's mark, and makes no keyboard shortcut.
TEST(MnemonicSafe, AmpersandsAreShownAndMakeNoShortcut) {
  struct Case {
    const char* name;
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"an ampersand between words", "Birthdays & Anniversaries", "Birthdays && Anniversaries"},
      {"an ampersand before a letter", "R&D", "R&&D"},
      {"two in a row", "Tom && Jerry", "Tom &&&& Jerry"},
      {"one at the end", "Ends with &", "Ends with &&"},
      {"one at the start", "&Co", "&&Co"},
      {"none", "Team", "Team"},
      {"nothing", "", ""},
      {"other text kept", "Grüße → «Team»", "Grüße → «Team»"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString escaped = mnemonicSafe(std::string_view(c.text));
    EXPECT_EQ(escaped, QString::fromUtf8(c.escaped));
    EXPECT_EQ(mnemonicSafe(QString::fromUtf8(c.text)), escaped);
    // A check box takes no shortcut from it.
    QCheckBox box(escaped);
    EXPECT_TRUE(QKeySequence::mnemonic(box.text()).isEmpty());
  }
}

}  // namespace
}  // namespace wf
