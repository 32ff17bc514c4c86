#include "app/notebook/ui/note_wrap_mode.h"

#include <QTextBoundaryFinder>

namespace wf {

namespace {

// Characters after which Qt's line breaking always finds a place to break:
// spaces, tabs and line breaks. Other spaces (a no-break space among them)
// may hold a run together, so they are left to the line breaking itself.
bool endsRun(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator;
}

// Whether `text` holds `anywhereRun` characters with no place to break a
// line between them.
bool holdsUnbrokenRun(QStringView text) {
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype from = 0;
  for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
    if (at - from >= anywhereRun) return true;
    from = at;
  }
  return false;
}

}  // namespace

QTextOption::WrapMode noteWrapMode(QStringView text) {
  // Most texts have a space every few words: only stretches without one as
  // long as a run are looked at with the line breaking's rules.
  qsizetype from = 0;
  for (qsizetype at = 0; at <= text.size(); ++at) {
    if (at < text.size() && !endsRun(text[at])) continue;
    if (at - from >= anywhereRun && holdsUnbrokenRun(text.sliced(from, at - from)))
      return QTextOption::WrapAnywhere;
    from = at + 1;
  }
  return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

}  // namespace wf
