#pragma once
// The popup of "save with comment" as the application core sees it: made
// with the captured selection, its source, the notebook and two callbacks.
// The Qt popup (app/notebook/ui) derives from this class and from QWidget:
// it shows "Add a comment", the excerpt, the comment field (its focus
// field) and the key hints; Return calls save(field text, false),
// Command-Return (any other modifiers too) save(field text, true), Escape
// cancel(). The popup never closes itself: the callbacks dismiss its panel.
//
// The class itself draws nothing; made on its own it is the stand-in where
// no window system is (tests drive save() and cancel() directly).
//
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/notebook/note_source.h"
#include "app/notebook/notebook_store.h"
#include "app/picker/floating_panel_content.h"
#include "app/picker/floating_panel_controller.h"

namespace wf {

class CommentPopup : public FloatingPanelContent {
 public:
  struct Options {
    // The selection to save; never empty (no popup opens for nothing).
    std::string capturedText;
    NoteSource source;
    NotebookStore& notebookStore;
    // Called after the entry is stored; true asks for the notebook window.
    std::function<void(bool open)> onSave;
    // Called when the entry could not be stored (nothing was kept).
    std::function<void(const NotebookStore::SaveError&)> onSaveFailed;
    // Called on Escape.
    std::function<void()> onCancel;
  };
  // Makes a popup; the composition root passes one that makes the Qt popup.
  using Factory = std::function<std::unique_ptr<CommentPopup>(Options)>;

  // The panel that holds the popup.
  static constexpr PanelSize panelSize{420, 140};
  // How much of the selection the popup shows, in characters.
  static constexpr std::size_t excerptLength = 80;

  explicit CommentPopup(Options options) : options_(std::move(options)) {}

  const std::string& capturedText() const { return options_.capturedText; }
  const NoteSource& source() const { return options_.source; }

  // The first 80 characters (grapheme clusters) of the captured text,
  // followed by "…" when there are more.
  std::string excerpt() const;
  static std::string excerpt(std::string_view text);

  // The comment of a field text: spaces and tabs trimmed at both ends (line
  // breaks are kept); none when nothing is left.
  static std::optional<std::string> comment(std::string_view fieldText);

  // Stores the captured text with the comment of `fieldText`, not
  // highlighted, with the source, as a new notebook entry; then calls
  // onSave(open), or onSaveFailed when the notebook could not be written.
  void save(std::string_view fieldText, bool open);

  // The user cancelled: nothing is stored.
  void cancel();

 private:
  Options options_;
};

}  // namespace wf
