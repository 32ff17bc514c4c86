#pragma once
// A one-line field that holds all it is given. A QLineEdit keeps 32,767
// characters unless told otherwise, cutting a longer text as it is set,
// pasted or typed, and says nothing: a field whose text is kept as the
// user's (a note, a comment, a snippet) holds all of it.
#include <QLineEdit>
#include <limits>

namespace wf {

inline void holdWholeText(QLineEdit& field) { field.setMaxLength(std::numeric_limits<int>::max()); }

}  // namespace wf
