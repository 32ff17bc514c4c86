#pragma once
// The notebook window's own state: what the user typed and chose there. It
// starts afresh with every window and is never stored; the notebook itself
// lives only in the store, which every change goes through.
#include <optional>
#include <string>

#include "app/notebook/notebook_listing.h"
#include "app/notebook/notebook_sort_order.h"
#include "app/notebook/notebook_store.h"

namespace wf {

struct NotebookViewState {
  std::string searchText;
  std::string newNoteText;
  NotebookSortOrder sortOrder = NotebookSortOrder::newestFirst;
  // Highlighted entries first inside each day.
  bool highlightsOnTop = false;
  // The list shows only today's section.
  bool showTodayOnly = false;
  // The day section the list is to scroll to; cleared once scrolled.
  std::optional<std::string> scrollTarget;

  // The today button: flips "today only"; turning it on scrolls to today,
  // turning it off does not scroll.
  void toggleTodayOnly(const std::string& todayKey);
  // A sidebar day: every day is listed again and the list scrolls to it.
  void jumpToDay(std::string dayKey);

  // The note the new-note field holds: its text without spaces and tabs at
  // either end (line breaks stay); none when nothing is left.
  std::optional<std::string> noteToAdd() const;
  bool canAddNote() const { return noteToAdd().has_value(); }
  // The new-note field's Return and the "Add" button: stores the note
  // under today, with no comment, source or highlight, and empties the
  // field once it is stored. None when there was nothing to add (the field
  // keeps what was typed); the store's refusal otherwise keeps the text.
  std::optional<NotebookStore::SaveResult> addNote(NotebookStore& store);

  NotebookListing::Options listingOptions(std::string todayKey) const;
};

}  // namespace wf
