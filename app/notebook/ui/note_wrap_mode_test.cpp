/*
 * Checks which wrap mode a text gets, from a table of texts on either side of the limit
 * `anywhereRun`. What counts is the longest stretch without a place to break, not the length of
 * the text.
 */
#include "app/notebook/ui/note_wrap_mode.h"

#include <gtest/gtest.h>

#include <QString>

namespace wf {
namespace {

// Letters and digits, among which Qt's line breaking finds no place to
// break a line.
QString word(qsizetype length) {
  // The 23 letters are repeated past the length and then cut: word(4095) takes 179 copies, 4,117
  // characters, and drops 22.
  static const QString letters = QStringLiteral("Zq7xK2mPb9Wc4LtYv8Nd3Rf");
  QString text;
  while (text.size() < length) text += letters;
  text.truncate(length);
  return text;
}

TEST(NoteWrapMode, OnlyATextWithARunNoLineHoldsIsWrappedAnywhere) {
  const QString prose = QStringLiteral("Caches keep what was dear to make, until what they hold goes stale. ");
  struct Case {
    const char* name;
    QString text;
    QTextOption::WrapMode mode;
  };
  // The address with slashes is 8,020 characters without a space, yet wraps as usual because a
  // line may break after a slash. The no-break space does the opposite: it joins two words of
  // 2,500 into a run of 5,001. The words of 4,095 and 4,096 characters pin the limit itself.
  const Case cases[] = {
      {"an ordinary note", prose.repeated(200), QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a long address with a long token",
       prose + QStringLiteral("https://example.org/articles/caching?session=") + word(2000) + QStringLiteral(" ") + prose,
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"an address longer than a run, with its slashes",
       QStringLiteral("https://example.org/") + QStringLiteral("caching/").repeated(1000),
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"prose without spaces",
       QString::fromUtf8("我们的笔记本保存每一段选中的文字和它的来源。").repeated(400),
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"long words between spaces and line breaks",
       word(3000) + u' ' + word(3000) + u'\n' + word(3000) + u'\t' + word(anywhereRun - 1),
       QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a word one short of a run", word(anywhereRun - 1), QTextOption::WrapAtWordBoundaryOrAnywhere},
      {"a word of a run", word(anywhereRun), QTextOption::WrapAnywhere},
      {"a long word after words in its paragraph", prose + word(50'000), QTextOption::WrapAnywhere},
      {"a long word in a later paragraph", prose + u'\n' + word(5000) + u'\n' + prose, QTextOption::WrapAnywhere},
      {"words held together by a no-break space", word(2500) + QChar(0x00A0) + word(2500), QTextOption::WrapAnywhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(noteWrapMode(c.text), c.mode);
  }
}

}  // namespace
}  // namespace wf
