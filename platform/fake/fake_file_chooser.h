#pragma once
// Panels for tests: the test queues the user's answers; every panel run is
// recorded with its options. A panel without a queued answer is cancelled.
#include <deque>
#include <utility>

#include "platform/file_chooser.h"

namespace wf {

class FakeFileChooser final : public FileChooser {
 public:
  void willChoose(std::vector<std::string> paths) { openAnswers_.push_back(std::move(paths)); }
  void willSaveAs(std::optional<std::string> path) { saveAnswers_.push_back(std::move(path)); }

  std::vector<std::string> chooseToOpen(const OpenPanelOptions& options) override {
    openPanels.push_back(options);
    if (openAnswers_.empty()) return {};
    auto answer = std::move(openAnswers_.front());
    openAnswers_.pop_front();
    return answer;
  }
  std::optional<std::string> chooseToSave(const SavePanelOptions& options) override {
    savePanels.push_back(options);
    if (saveAnswers_.empty()) return std::nullopt;
    auto answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
    return answer;
  }

  std::vector<OpenPanelOptions> openPanels;
  std::vector<SavePanelOptions> savePanels;

 private:
  std::deque<std::vector<std::string>> openAnswers_;
  std::deque<std::optional<std::string>> saveAnswers_;
};

}  // namespace wf
