#pragma once
// Notebook files as the application writes them, for the widget's tests.
#include <cstdio>
#include <string>
#include <vector>

#include "app/notebook/notebook_file.h"

namespace wf::test {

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

}  // namespace wf::test
