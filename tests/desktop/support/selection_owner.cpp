/*
 * Runs the helper as a child process and learns all it knows from the lines the helper prints: the
 * window id from a ready line, a finished command from its echo, the requests from the whole log.
 */
#include "tests/desktop/support/selection_owner.h"

#include <cstdlib>

#include "tests/desktop/support/desktop_wait.h"

namespace wf::test {

SelectionOwner::SelectionOwner(std::vector<std::string> arguments) {
  const char* path = std::getenv("WF_SELECTION_OWNER");
  process_ = std::make_unique<DesktopProcess>(path ? path : "desktop_selection_owner", arguments);
  std::optional<std::size_t> ready;
  if (!waitFor([&] { return (ready = process_->find(" ready ")).has_value(); })) return;
  const std::string& line = process_->lines()[*ready];
  // " ready " is 7 characters long, so the number starts right behind it. After a failed wait
  // window_ stays 0 and ready() is false.
  window_ = std::strtoul(line.substr(line.find(" ready ") + 7).c_str(), nullptr, 10);
}

bool SelectionOwner::command(const std::string& command) {
  // Counted before sending, so that the "done sync" of an earlier call cannot answer for this one.
  const std::size_t from = process_->lines().size();
  process_->send(command);
  return waitFor([&] { return process_->find(" done " + command, from).has_value(); });
}

std::vector<std::string> SelectionOwner::requests() {
  command("sync");
  std::vector<std::string> targets;
  const std::string marker = " request ";
  for (const auto& line : process_->lines())
    if (auto at = line.find(marker); at != std::string::npos) targets.push_back(line.substr(at + marker.size()));
  return targets;
}

std::vector<std::string> SelectionOwner::dataRequests() {
  std::vector<std::string> data;
  for (auto& target : requests())
    if (target != "TARGETS") data.push_back(std::move(target));
  return data;
}

}  // namespace wf::test
