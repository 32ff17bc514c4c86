/*
 * Passes each download on to a downloader built on first need; if there is none, the caller's
 * completion gets the reason as an ordinary download error.
 */
#include "app/dictation/deferred_model_downloader.h"

#include <utility>

namespace wf {

DeferredModelDownloader::DeferredModelDownloader(MadeOnFirstUse<ModelDownloader>::Make make)
    : downloader_("The model's download", std::move(make)) {}

void DeferredModelDownloader::download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                                       Completion completion) {
  if (ModelDownloader* downloader = downloader_.get()) {
    downloader->download(manifest, folder, std::move(progress), std::move(completion));
    return;
  }
  // The progress callback is not called on this path.
  completion(std::unexpected(
      ModelDownloadError{"The download cannot start: " + downloader_.failure()->description()}));
}

}  // namespace wf
