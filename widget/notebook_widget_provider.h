#pragma once
// Builds the widget's timelines: each reads the notebook file in the app
// group's container and the caret colour keys of the app group's shared
// defaults afresh, and keeps nothing between calls. It only reads; every
// failure to read gives the empty or default state, never an error.
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "widget/notebook_timeline_entry.h"
#include "widget/widget_family.h"

namespace wf {

// What the widget reads, as the composition root found it.
struct NotebookWidgetSources {
  // The app group's container folder; none when there is no container.
  std::optional<std::string> containerFolder;
  // The app group's shared defaults suite (sharedGroupDefaults); null when
  // the suite is not available.
  const UserDefaults* sharedGroupDefaults = nullptr;
};

// A timeline of one entry and the moment after which the next one is due.
struct NotebookTimeline {
  std::vector<NotebookTimelineEntry> entries;
  Date reloadDate;
};

class NotebookWidgetProvider {
 public:
  // A timeline asks to be rebuilt this long after its entry was made.
  static constexpr double reloadInterval = 900;

  NotebookWidgetProvider(const Clock& clock, NotebookWidgetSources sources)
      : clock_(clock), sources_(std::move(sources)) {}

  // Made of nothing read: now, no entries, iris, no terminal tones.
  NotebookTimelineEntry placeholder() const;
  // The same real data a timeline carries.
  NotebookTimelineEntry snapshot(WidgetFamily family) const;
  NotebookTimeline timeline(WidgetFamily family) const;

  NotebookTimelineEntry makeNotebookTimelineEntry(WidgetFamily family) const;

 private:
  std::optional<std::string> readNotebookFile() const;

  const Clock& clock_;
  const NotebookWidgetSources sources_;
};

}  // namespace wf
