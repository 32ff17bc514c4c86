#pragma once
// The model's download over HTTPS with libcurl: every file not yet complete
// is fetched into "<file>.part", several at a time, following redirects,
// resumed with a range request after a dropped connection (and when an
// earlier attempt left a partial copy), checked against its exact size and
// only then renamed to its own name. A file that fails its check is
// removed. The whole download fails when it takes too long or stalls.
#include <atomic>
#include <cstdint>
#include <thread>

#include "app/dictation/model_downloader.h"
#include "platform/base/files.h"
#include "platform/clock.h"

namespace wf {

class CurlModelDownloader final : public ModelDownloader {
 public:
  struct Settings {
    // The whole download must end within this time.
    double totalSeconds = 1800;
    // At least `stallBytes` must arrive in every window of this length.
    double stallWindowSeconds = 120;
    std::int64_t stallBytes = 1 << 20;
    // Files fetched at once.
    int filesAtATime = 4;
    // Plain HTTP besides HTTPS: for a loopback server in tests only; the
    // application never sets it.
    bool allowsPlainHttp = false;
  };

  // `clock`: the limits are measured on its steady clock. `files`: the
  // writes and renames of the downloaded files.
  CurlModelDownloader(const Clock& clock, Settings settings, FileWriteOps& files = FileWriteOps::system());
  // With the application's limits, over HTTPS only.
  explicit CurlModelDownloader(const Clock& clock);
  // Stops a running download (its completion reports that it was stopped)
  // and waits for its thread.
  ~CurlModelDownloader() override;
  CurlModelDownloader(const CurlModelDownloader&) = delete;
  CurlModelDownloader& operator=(const CurlModelDownloader&) = delete;

  void download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                Completion completion) override;

 private:
  [[nodiscard]] std::expected<void, ModelDownloadError> run(const ModelManifest& manifest, const std::string& folder,
                                              const Progress& progress);

  const Clock& clock_;
  const Settings settings_;
  FileWriteOps& files_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace wf
