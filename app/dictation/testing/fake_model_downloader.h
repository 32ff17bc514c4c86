#pragma once
// A downloader for store tests: keeps the callbacks of each download so the
// test can report progress and finish it when it likes.
#include <string>
#include <vector>

#include "app/dictation/model_downloader.h"

namespace wf::test {

class FakeModelDownloader final : public ModelDownloader {
 public:
  struct Call {
    ModelManifest manifest;
    std::string folder;
    Progress progress;
    Completion completion;
  };
  std::vector<Call> calls;

  void download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                Completion completion) override {
    calls.push_back({manifest, folder, std::move(progress), std::move(completion)});
  }
};

}  // namespace wf::test
