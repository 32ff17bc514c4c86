/*
 * Drives the target program through its input and reads its state back from the lines it prints.
 * Each line starts with a time stamp, which body() takes off before the text is compared.
 * command() and ask() wait for a line newer than their own request, while lineText(), editText()
 * and keyPresses() read the log as it stands, so a change still under way needs waitForLineText()
 * or a command first.
 */
#include "tests/desktop/support/target_window.h"

#include <cstdlib>

#include "tests/desktop/support/desktop_wait.h"

namespace wf::test {
namespace {

// "<ns> <rest>": the rest.
std::string body(const std::string& line) {
  auto space = line.find(' ');
  return space == std::string::npos ? std::string() : line.substr(space + 1);
}

}  // namespace

TargetWindow::TargetWindow(std::vector<std::string> arguments) {
  const char* path = std::getenv("WF_DESKTOP_TARGET");
  process_ = std::make_unique<DesktopProcess>(path ? path : "desktop_target", arguments);
  std::optional<std::size_t> ready;
  if (!waitFor([&] { return (ready = process_->find(" ready ")).has_value(); })) return;
  // For "812 ready 4194307" body() gives "ready 4194307", and skipping the 6 characters of "ready
  // " leaves the id.
  window_ = std::strtoul(body(process_->lines()[*ready]).substr(6).c_str(), nullptr, 10);
}

namespace {

// The text after the newest "<what> " line ("" before any).
std::string lastText(const std::vector<std::string>& lines, const std::string& what) {
  // Each change adds a line, so the search runs from the end and the newest text wins.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    std::string rest = body(*it);
    if (rest.rfind(what + " ", 0) == 0) return rest.substr(what.size() + 1);
    // An emptied field whose line lost its trailing space still counts as the newest; going on
    // would return older text.
    if (rest == what) return {};
  }
  return {};
}

}  // namespace

std::string TargetWindow::lineText() { return lastText(process_->lines(), "text line"); }

std::string TargetWindow::editText() { return lastText(process_->lines(), "text edit"); }

bool TargetWindow::command(const std::string& command) {
  const std::size_t from = process_->lines().size();
  process_->send(command);
  return waitFor([&] { return process_->find(" done " + command, from).has_value(); });
}

std::string TargetWindow::ask(const std::string& query) {
  const std::size_t from = process_->lines().size();
  process_->send(query);
  // The space at the end matches the answer "812 clipboard abc" but not "812 done clipboard",
  // which stops at the query.
  const std::string marker = " " + query + " ";
  std::optional<std::size_t> answer;
  if (!waitFor([&] { return (answer = process_->find(marker, from)).has_value(); })) return {};
  const std::string& line = process_->lines()[*answer];
  return line.substr(line.find(marker) + marker.size());
}

bool TargetWindow::waitForLineText(const std::string& text) {
  return waitFor([&] { return lineText() == text; });
}

std::vector<std::string> TargetWindow::keyPresses() {
  std::vector<std::string> presses;
  for (const auto& line : process_->lines()) {
    std::string rest = body(line);
    if (rest.rfind("key press ", 0) == 0) presses.push_back(rest.substr(10));
  }
  return presses;
}

std::optional<long long> TargetWindow::stampOf(const std::string& fragment, std::size_t from) {
  auto index = process_->find(fragment, from);
  if (!index) return std::nullopt;
  // atoll stops at the space after the stamp, so "812 text line a" gives 812.
  return std::atoll(process_->lines()[*index].c_str());
}

}  // namespace wf::test
