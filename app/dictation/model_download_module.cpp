#include "app/dictation/model_download_module.h"

#include "app/dictation/curl_model_downloader.h"

extern "C" wf::ModelDownloader* wrenfoldMakeModelDownloader(const wf::Clock& clock) {
  return new wf::CurlModelDownloader(clock);
}
