#pragma once
// Fetches a model's files into a folder. Files already complete are kept;
// the others are fetched (resumed where a partial copy lies) and checked
// against their exact sizes before they take their names.
#include <expected>
#include <functional>
#include <string>

#include "app/dictation/model_manifest.h"

namespace wf {

struct ModelDownloadError {
  std::string reason;
  std::string description() const { return reason; }
  friend bool operator==(const ModelDownloadError&, const ModelDownloadError&) = default;
};

class ModelDownloader {
 public:
  // The download's share of the whole job, 0...0.5 (the model store
  // doubles it for the status).
  using Progress = std::function<void(double)>;
  using Completion = std::function<void(std::expected<void, ModelDownloadError>)>;

  virtual ~ModelDownloader() = default;

  // Starts fetching and returns at once. `progress` and then, exactly once,
  // `completion` are called on the downloader's own thread. Main thread
  // only; one download at a time.
  virtual void download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                        Completion completion) = 0;
};

}  // namespace wf
