#pragma once
// Text colours and the fonts of the views (Qt colours from ours and the
// theme's roles come from the floating panel's library, which every view
// links) (point sizes as the views give them).
#include <QColor>
#include <QFont>
#include <QWidget>

#include "app/caret/app_appearance.h"
#include "app/caret/rgb_colour.h"
#include "app/caret/theme.h"
#include "app/picker/ui/theme_colour.h"

namespace wf {

// Sets the colour a label's text (or any widget's foreground) is drawn in.
void setTextColour(QWidget& widget, const QColor& colour);

// The system font at `points`, in `weight`; monospaced when asked (the
// faces and key caps).
QFont systemFont(qreal points, QFont::Weight weight = QFont::Normal, bool monospaced = false);

}  // namespace wf
