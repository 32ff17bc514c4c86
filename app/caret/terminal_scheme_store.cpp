#include "app/caret/terminal_scheme_store.h"

#include "platform/base/text.h"
#include "platform/undecodable_backup.h"

namespace wf {

namespace {

std::optional<TerminalSchemeMapping::Result> mappingOf(const std::optional<TerminalScheme>& scheme) {
  if (!scheme) return std::nullopt;
  return TerminalSchemeMapping::map(scheme->palette);
}

}  // namespace

TerminalSchemeStore::TerminalSchemeStore(Services services) : services_(std::move(services)) {
  auto saved = TerminalScheme::loadSaved(services_.defaults);
  mapping.setInitial(mappingOf(saved));
  scheme.setInitial(std::move(saved));
  // Inside a sandbox the stored switch is ignored, and left as it is.
  followsGhostty.setInitial(services_.isOutsideSandbox() &&
                            services_.defaults.boolean(followsGhosttyKey).value_or(false));

  scheme.onDidSet([this](const std::optional<TerminalScheme>& previous) { schemeDidChange(previous); });
  followsGhostty.onDidSet([this](const bool& previous) { followsGhosttyDidChange(previous); });
}

TerminalSchemeStore::~TerminalSchemeStore() = default;

std::optional<std::string> TerminalSchemeStore::adjustmentNotice() const {
  if (!scheme.value() || !mapping.value()) return std::nullopt;
  // The name as the settings' one line shows it: a name of megabytes makes
  // a notice of what the line holds, not of megabytes to wrap.
  return mapping.value()->notice(lineText(scheme.value()->name));
}

void TerminalSchemeStore::schemeDidChange(const std::optional<TerminalScheme>& previous) {
  const auto& current = scheme.value();
  if (previous == current) return;
  if (current) current->save(services_.defaults);
  mapping.set(mappingOf(current));
}

void TerminalSchemeStore::followsGhosttyDidChange(bool previous) {
  bool now = followsGhostty.value();
  if (now == previous) return;
  if (services_.defaults.object(followsGhosttyKey) && !services_.defaults.boolean(followsGhosttyKey))
    backUpUndecodableValue(services_.defaults, followsGhosttyKey);
  services_.defaults.setBoolean(std::string(followsGhosttyKey), now);
  if (now) {
    followGhostty();
  } else {
    watcher_.reset();
  }
}

void TerminalSchemeStore::followGhostty() {
  GhosttyConfig config = services_.ghostty();
  auto [found, file] = config.loadTheme();

  std::optional<std::string> newProblem;
  if (!found) newProblem = std::string(ghosttyProblem);
  // Nothing found keeps the last good scheme in force.
  if (found && scheme.value() != found) scheme.set(found);
  if (problem.value() != newProblem) problem.set(std::move(newProblem));

  auto folders = config.foldersToWatch(file);
  if (watcher_ && watcher_->paths() == folders) return;
  if (folders.empty()) {
    watcher_.reset();
    return;
  }
  watcher_ = services_.directoryWatcher.watch(std::move(folders), lifetime_.guard([this] { ghosttyDidChange(); }));
}

void TerminalSchemeStore::ghosttyDidChange() {
  // A lookup never runs inside the watcher's report: it may replace the
  // watch that is reporting.
  services_.mainQueue.async(lifetime_.guard([this] {
    if (followsGhostty.value()) followGhostty();
  }));
}

}  // namespace wf
