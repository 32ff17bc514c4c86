/*
 * Holds the logic behind the notebook window's controls; addNote and canAddNote both go through
 * noteToAdd, so they agree on what counts as blank.
 */
#include "app/notebook/notebook_view_state.h"

#include "platform/base/text.h"

namespace wf {

void NotebookViewState::toggleTodayOnly(const std::string& todayKey) {
  showTodayOnly = !showTodayOnly;
  if (showTodayOnly) scrollTarget = todayKey;
}

void NotebookViewState::jumpToDay(std::string dayKey) {
  // With "today only" left on, another day's section would not be listed and there would be
  // nothing to scroll to.
  showTodayOnly = false;
  scrollTarget = std::move(dayKey);
}

std::optional<std::string> NotebookViewState::noteToAdd() const {
  std::string_view trimmed = trimSpacesAndTabs(newNoteText);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<NotebookStore::SaveResult> NotebookViewState::addNote(NotebookStore& store) {
  auto note = noteToAdd();
  if (!note) return std::nullopt;
  auto stored = store.addEntry(std::move(*note), std::nullopt, false, std::nullopt);
  // Cleared only on success, so a note the store refuses can be tried again.
  if (stored) newNoteText.clear();
  return stored;
}

NotebookListing::Options NotebookViewState::listingOptions(std::string todayKey) const {
  return {.searchText = searchText,
          .sortOrder = sortOrder,
          .highlightsOnTop = highlightsOnTop,
          .showTodayOnly = showTodayOnly,
          .todayKey = std::move(todayKey)};
}

}  // namespace wf
