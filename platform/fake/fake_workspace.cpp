#include "platform/fake/fake_workspace.h"

#include <utility>

namespace wf {
namespace {

const std::map<std::string, KnownBrowser, std::less<>>& browsersByBundleIdentifier() {
  static const std::map<std::string, KnownBrowser, std::less<>> browsers = {
      {"com.apple.Safari", KnownBrowser::safari},
      {"com.apple.SafariTechnologyPreview", KnownBrowser::safariTechnologyPreview},
      {"com.google.Chrome", KnownBrowser::chrome},
      {"com.brave.Browser", KnownBrowser::brave},
      {"company.thebrowser.Browser", KnownBrowser::arc},
      {"com.microsoft.edgemac", KnownBrowser::edge},
      {"ai.perplexity.comet", KnownBrowser::comet},
      {"org.mozilla.firefox", KnownBrowser::firefox},
      {"com.operasoftware.Opera", KnownBrowser::opera},
      {"com.vivaldi.Vivaldi", KnownBrowser::vivaldi},
  };
  return browsers;
}

}  // namespace

bool FakeWorkspace::isRunning(const RunningApplication& application) const {
  return running_.contains(application.processIdentifier);
}

std::optional<RunningApplication> FakeWorkspace::runningApplication(std::string_view bundleIdentifier) const {
  for (const auto& [pid, application] : running_)
    if (application.bundleIdentifier == bundleIdentifier) return application;
  return std::nullopt;
}

std::optional<KnownBrowser> FakeWorkspace::knownBrowser(const RunningApplication& application) const {
  if (!application.bundleIdentifier) return std::nullopt;
  auto found = browsersByBundleIdentifier().find(*application.bundleIdentifier);
  if (found == browsersByBundleIdentifier().end()) return std::nullopt;
  return found->second;
}

bool FakeWorkspace::activate(const RunningApplication& application) {
  activationRequests_.push_back(application);
  return isRunning(application);
}

std::optional<std::string> FakeWorkspace::applicationPath(std::string_view bundleIdentifier) const {
  auto found = installed_.find(bundleIdentifier);
  if (found == installed_.end()) return std::nullopt;
  return found->second;
}

bool FakeWorkspace::openApplication(std::string_view applicationPath) {
  openedApplications_.emplace_back(applicationPath);
  for (const auto& [id, path] : installed_)
    if (path == applicationPath) return true;
  return false;
}

bool FakeWorkspace::openURL(std::string_view address) {
  openedURLs_.emplace_back(address);
  return openURLSucceeds_;
}

void FakeWorkspace::openURLWithCompletion(std::string_view address, OpenCompletion completion) {
  openedURLs_.emplace_back(address);
  pendingOpenings_.push_back(std::move(completion));
}

void FakeWorkspace::finishOpenings(bool opened) {
  // A completion may open again: it waits for the next call.
  for (OpenCompletion& completion : std::exchange(pendingOpenings_, {})) completion(opened);
}

void FakeWorkspace::setFrontmostApplication(std::optional<RunningApplication> application) {
  if (application) running_[application->processIdentifier] = *application;
  frontmost_ = std::move(application);
}

void FakeWorkspace::setRunning(const RunningApplication& application, bool running) {
  if (running)
    running_[application.processIdentifier] = application;
  else
    running_.erase(application.processIdentifier);
}

void FakeWorkspace::installApplication(std::string bundleIdentifier, std::string path) {
  installed_[std::move(bundleIdentifier)] = std::move(path);
}

void FakeWorkspace::simulateActivation(const RunningApplication& application) {
  setFrontmostApplication(application);
  activation_.emit(application);
}

void FakeWorkspace::simulateReduceMotion(bool on) {
  reduceMotion_ = on;
  displayOptions_.emit();
}

}  // namespace wf
