#pragma once
// Ends Qt's event loop when the process gets SIGINT, SIGTERM or SIGHUP, so
// the code after the loop runs as it does at a normal exit (stopping the
// key interceptor, which restores Caps Lock). The handler only writes to a
// pipe; the loop reads it and quits. A second signal while quitting takes
// the default action.
//
// One per process; construct on the main thread after the QCoreApplication.
#include <memory>

namespace wf {

class QuitOnSignals {
 public:
  QuitOnSignals();
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

  // The signal that ended the loop, 0 while none came.
  int receivedSignal() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace wf
