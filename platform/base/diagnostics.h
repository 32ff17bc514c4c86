#pragma once
// The one sink for diagnostic lines. The application prints each line to
// standard output (its "[Wrenfold] " lines are documented there); the relay,
// whose standard output carries protocol messages only, sends them to
// standard error. A test installs a DiagnosticCapture to read what was
// printed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class DiagnosticOutput { standardOutput, standardError };

// Where printed lines go from now on, for the whole process (standard output
// until this is called). A process that needs standard error sets it first
// thing in main().
void setDiagnosticOutput(DiagnosticOutput output);

// Prints "[Wrenfold] " + message as one line. Whatever the message holds, it
// stays one line: line breaks, tabs and other control characters (C0, DEL,
// C1, U+2028, U+2029) are written as the escapes "\n", "\r", "\t" and
// "\uXXXX".
void logLine(std::string_view message);

// Prints the line as given, with the same escapes (for lines with a prefix
// of their own, such as "CapsLockRemapper: ...").
void logRawLine(std::string_view line);

// While alive, every line sent to the sink is recorded here (and not
// printed). Captures nest: the innermost one receives the lines. Thread-safe.
class DiagnosticCapture {
 public:
  DiagnosticCapture();
  ~DiagnosticCapture();
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view fragment) const;
  void clear();

 private:
  friend void deliverLine(std::string line);
  void append(std::string line);
  DiagnosticCapture* previous_ = nullptr;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace wf
