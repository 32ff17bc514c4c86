#include "platform/base/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace wf {

namespace {
std::mutex sinkMutex;
DiagnosticCapture* activeCapture = nullptr;
DiagnosticOutput output = DiagnosticOutput::standardOutput;
}  // namespace

struct DiagnosticCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

void deliverLine(std::string line) {
  std::lock_guard lock(sinkMutex);
  if (activeCapture) {
    activeCapture->append(std::move(line));
    return;
  }
  line.push_back('\n');
  std::FILE* stream = output == DiagnosticOutput::standardError ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

void setDiagnosticOutput(DiagnosticOutput chosen) {
  std::lock_guard lock(sinkMutex);
  output = chosen;
}

void logLine(std::string_view message) {
  std::string line = "[Wrenfold] ";
  line.append(message);
  deliverLine(std::move(line));
}

void logRawLine(std::string_view line) { deliverLine(std::string(line)); }

DiagnosticCapture::DiagnosticCapture() : state_(std::make_unique<State>()) {
  std::lock_guard lock(sinkMutex);
  previous_ = activeCapture;
  activeCapture = this;
}

DiagnosticCapture::~DiagnosticCapture() {
  std::lock_guard lock(sinkMutex);
  if (activeCapture == this) activeCapture = previous_;
}

void DiagnosticCapture::append(std::string line) {
  std::lock_guard lock(state_->mutex);
  state_->lines.push_back(std::move(line));
}

std::vector<std::string> DiagnosticCapture::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool DiagnosticCapture::contains(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& line : state_->lines)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

void DiagnosticCapture::clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace wf
