#pragma once
// Redirects the process's standard output and standard error (the
// descriptors, so every writer is caught) to temporary files while alive, for
// tests of what reaches which stream. Nothing else may print meanwhile:
// GoogleTest's own output would land in the files too.
#include <string>

namespace wf::test {

class StandardStreamsCapture {
 public:
  StandardStreamsCapture();
  ~StandardStreamsCapture();
  StandardStreamsCapture(const StandardStreamsCapture&) = delete;
  StandardStreamsCapture& operator=(const StandardStreamsCapture&) = delete;

  // Puts the real streams back (also done on destruction); harmless when
  // repeated. What was written stays readable.
  void restore();

  std::string standardOutput() const;
  std::string standardError() const;

 private:
  struct Stream {
    int target = -1;
    int saved = -1;
    int file = -1;
  };
  static void redirect(Stream& stream);
  static void putBack(Stream& stream);
  static std::string contents(const Stream& stream);

  Stream output_{.target = 1};
  Stream error_{.target = 2};
};

}  // namespace wf::test
