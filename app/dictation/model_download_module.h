#pragma once
// The model's download as a module of the program
// (wrenfold-model-download.so beside it): CurlModelDownloader with libcurl
// (which pulls in GnuTLS, Kerberos, LDAP and SSH), loaded when a download
// first starts, by a DeferredModelDownloader.
#include "app/dictation/model_downloader.h"
#include "platform/clock.h"

namespace wf {

struct ModelDownloadModule {
  static constexpr const char* fileName = "wrenfold-model-download.so";
  static constexpr const char* entryName = "wrenfoldMakeModelDownloader";
};

}  // namespace wf

// The module's entry point: a new CurlModelDownloader with the
// application's limits, measured on `clock` (which outlives it), owned by
// the caller.
extern "C" wf::ModelDownloader* wrenfoldMakeModelDownloader(const wf::Clock& clock);
