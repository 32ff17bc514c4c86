// Saving the selection of the frontmost application into the notebook,
// plain, highlighted or with a comment. They come with the selection
// capture and the comment popup; until then each says it is not available.
#include "app/core/app_state.h"

namespace wf {

void AppState::saveSelectionToNotebook(bool highlighted) {
  reportNotAvailable(highlighted ? "Saving a highlighted selection to the notebook"
                                 : "Saving the selection to the notebook");
}

void AppState::saveSelectionWithComment() { reportNotAvailable("Saving the selection with a comment"); }

}  // namespace wf
