#pragma once
// What the widget's view draws for one timeline entry, decided without Qt:
// the header's texts, which of the three bodies it shows, and each text with
// its font, colour role and line limit. The Qt view only places and paints
// it.
#include <optional>
#include <string>
#include <vector>

#include "app/caret/theme.h"
#include "platform/base/calendar.h"
#include "platform/base/locale.h"
#include "platform/base/uuid.h"
#include "widget/notebook_timeline_entry.h"
#include "widget/widget_family.h"

namespace wf {

struct NotebookWidgetContent {
  // The system font at `size` points (drawn as pixels at scale 1).
  struct TextStyle {
    enum class Weight { regular, medium, semibold, bold };
    int size = 12;
    Weight weight = Weight::regular;
    bool monospaced = false;
    bool equalWidthDigits = false;
    Theme::Role role = Theme::Role::primaryText;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
  };

  struct Text {
    std::string string;
    TextStyle style;
    // The most lines the text may take; 0 for no limit.
    int lineLimit = 0;
    friend bool operator==(const Text&, const Text&) = default;
  };

  struct Header {
    Text face;
    // The title, left out of the small family.
    std::optional<Text> title;
    Text date;
  };

  // One entry as a list row or as the small family's card.
  struct Entry {
    Uuid id;
    Text primary;
    std::optional<Text> secondary;
    Text time;
    bool highlighted = false;
  };

  enum class Body { emptyState, entryCard, list };

  Header header;
  Body body = Body::emptyState;
  // The empty state's two lines.
  Text emptyTitle;
  Text emptyHint;
  // The card's one entry, or the list's rows in display order; none for
  // the empty state.
  std::vector<Entry> entries;

  // `calendar` and `locale` are the user's: the header's date and the time
  // labels are written in them, against the entry's date.
  static NotebookWidgetContent make(const NotebookTimelineEntry& entry, WidgetFamily family, const Calendar& calendar,
                                    const Locale& locale);
};

// The header's date: the locale's day and short month for the small family,
// its weekday, day and short month for the others.
std::string headerDateText(Date date, WidgetFamily family, const Calendar& calendar, const Locale& locale);

// The time label of an entry against `now`: "09:05" today, "Yesterday",
// else the locale's day and short month.
std::string entryTimeLabel(const WidgetNotebookEntry& entry, Date now, const Calendar& calendar,
                           const Locale& locale);

}  // namespace wf
