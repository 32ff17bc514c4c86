#pragma once
// Notebook files as the application writes them, and what the widget's
// tests read back from its timeline.
#include <cstdio>
#include <string>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "platform/base/date.h"
#include "widget/notebook_timeline_entry.h"

namespace wf::test {

// When the widget's timeline tests start.
inline const Date timelineStart{795'400'000};

// An entry whose id is made from `number`, so tests can name it.
inline NotebookEntry numberedEntry(int number, std::string text, double timestamp, bool highlighted = false) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", number);
  return NotebookEntry{*Uuid::parse(id), std::move(text), std::nullopt, Date{timestamp}, highlighted,
                       std::nullopt};
}

// The bytes of a notebook file holding `entries` under one day.
inline std::string notebookFileOf(const std::vector<NotebookEntry>& entries) {
  return *NotebookFile::encode(NotebookDays{{"2026-03-14", entries}});
}

// The texts of an entry's notes, newest first.
inline std::vector<std::string> timelineTexts(const NotebookTimelineEntry& entry) {
  std::vector<std::string> result;
  for (const auto& e : entry.entries) result.push_back(e.text);
  return result;
}

}  // namespace wf::test
