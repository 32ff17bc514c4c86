#pragma once
// What the Dictation section shows, apart from its view: the switch's
// texts (naming the dictate key of the user's shortcuts), and for each
// status of the speech model the status line, its indicator and which of
// Download and Delete may be pressed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dictation/dictation_model_status.h"
#include "app/keys/shortcut.h"

namespace wf {

struct DictationSection {
  static constexpr std::string_view switchTitle = "Dictation";
  static constexpr std::string_view modelHeader = "Speech model";
  static constexpr std::string_view statusTitle = "Status";
  static constexpr std::string_view languages =
      "Parakeet TDT v3 understands 25 European languages, English and Danish among them, and detects the language "
      "by itself. It downloads once from Hugging Face.";

  // "⇪+" and the key of the first dictate shortcut; "⇪+Space" without one.
  static std::string dictateKey(const std::vector<Shortcut>& shortcuts);
  // The switch's second line, naming the dictate key.
  static std::string switchSubtitle(const std::vector<Shortcut>& shortcuts);
  // "Download (670 MB)" and "Delete (670 MB)".
  static std::string downloadTitle();
  static std::string deleteTitle();

  // The model's rows for one status.
  struct ModelRows {
    std::string statusLine{};
    // Drawn in the theme's error colour rather than the secondary one.
    bool statusIsError = false;
    // A small spinner before the status line.
    bool showsSpinner = false;
    // A progress bar at this fraction of 1.0; none hides it.
    std::optional<double> progress{};
    bool downloadEnabled = false;
    bool deleteEnabled = false;
  };
  static ModelRows modelRows(const DictationModelStatus& status);
};

}  // namespace wf
