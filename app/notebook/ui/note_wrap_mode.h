#pragma once
// How a row of the notebook window wraps a note's text or comment.
//
// Qt's usual wrapping (WrapAtWordBoundaryOrAnywhere) lays each line out at
// word boundaries first and, when the line's first word is wider than the
// line, lays the line out again breaking anywhere. The first try reads the
// word to its end, however far that is, so each line of a word longer than
// a line reads the rest of the word: a word of a megabyte (a pasted key, an
// encoded blob, a hash dump) takes tens of seconds, quadratic in its
// length. Breaking anywhere from the first (WrapAnywhere) lays such a word
// out in the same lines, reading each character once.
//
// A text holding a run of `anywhereRun` characters or more with no place
// to break a line (as Qt's line breaking finds them) is wrapped anywhere:
// no line on any screen holds such a run whole, so it is broken anywhere
// either way. Every line of that text then breaks where the line is full,
// its ordinary words included, as a terminal wraps; a note or comment of
// one long word looks as before. Any other text wraps as Qt usually does,
// and costs at most `anywhereRun` characters read for each of its lines.
#include <QStringView>
#include <QTextOption>

namespace wf {

// UTF-16 code units, as Qt counts a text: 4,096 characters of 13 pixels
// are wider than the widest screens (a line of 7,680 pixels holds some
// 2,500 of the narrowest letters).
inline constexpr qsizetype anywhereRun = 4096;

QTextOption::WrapMode noteWrapMode(QStringView text);

}  // namespace wf
