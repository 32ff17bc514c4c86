#pragma once
// The model's downloader, made when a download first starts: the
// libraries of the download are mapped only by a program that downloads.
// When it cannot be made, each download fails at once with the reason.
//
// Main thread only, like the downloader it stands for.
#include "app/dictation/model_downloader.h"
#include "platform/base/made_on_first_use.h"

namespace wf {

class DeferredModelDownloader final : public ModelDownloader {
 public:
  explicit DeferredModelDownloader(MadeOnFirstUse<ModelDownloader>::Make make);

  // Without a downloader, `completion` runs before this returns.
  void download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                Completion completion) override;

 private:
  MadeOnFirstUse<ModelDownloader> downloader_;
};

}  // namespace wf
