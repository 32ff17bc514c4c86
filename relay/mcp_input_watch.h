#pragma once
// The relay's input, watched by a tool call that runs on the thread that
// read it. Instead of waking another thread to read the next line before
// every call, the reading thread keeps the input while its call waits for
// the application, and its waits also wake when input arrives: only then is
// reading handed on, so a later call is still read while this one waits.
#include <functional>

namespace wf {

class MCPInputWatch {
 public:
  MCPInputWatch(int fd, std::function<void()> handOn);

  // The descriptor to watch while waiting, or -1 once reading has been
  // handed on.
  int fd() const { return handedOn_ ? -1 : fd_; }
  bool handedOn() const { return handedOn_; }

  // Lets another thread read from here on; only the first call counts.
  void handOn();

 private:
  int fd_;
  std::function<void()> handOn_;
  bool handedOn_ = false;
};

}  // namespace wf
