#include "platform/base/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace wf {

namespace {
std::mutex sinkMutex;
DiagnosticCapture* activeCapture = nullptr;
DiagnosticOutput output = DiagnosticOutput::standardOutput;

// Values in a message come from outside (a file's key, a path, a peer's
// text): a line break among them would end the line early and let the rest
// pass for a line of its own, an escape sequence would drive the terminal.
// So every C0 and C1 control, DEL and the Unicode line and paragraph
// separators are written as escapes, and each message stays one line.
std::string asOneLine(std::string_view message) {
  auto isC1 = [&](std::size_t i) {
    return static_cast<unsigned char>(message[i]) == 0xC2 && i + 1 < message.size() &&
           static_cast<unsigned char>(message[i + 1]) >= 0x80 && static_cast<unsigned char>(message[i + 1]) <= 0x9F;
  };
  auto isSeparator = [&](std::size_t i) {
    return message.substr(i, 3) == "\u2028" || message.substr(i, 3) == "\u2029";
  };
  std::string line;
  line.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    auto byte = static_cast<unsigned char>(message[i]);
    char hex[8];
    if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\r') {
      line += "\\r";
    } else if (byte == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(hex, sizeof hex, "\\u%04X", byte);
      line += hex;
    } else if (isC1(i)) {
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned char>(message[i + 1]));
      line += hex;
      ++i;
    } else if (isSeparator(i)) {
      line += message[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      line += message[i];
    }
  }
  return line;
}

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

void logLine(std::string_view message) { deliverLine("[Wrenfold] " + asOneLine(message)); }

void logRawLine(std::string_view line) { deliverLine(asOneLine(line)); }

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
