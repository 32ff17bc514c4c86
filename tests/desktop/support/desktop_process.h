#pragma once
// A program a desktop test starts: its standard input is ours to write
// commands to, its standard output is collected line by line as Qt's event
// loop turns (it wakes the loop), standard error goes to ours. Stopped by
// its pid (SIGTERM, then SIGKILL) when the object goes.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wf::test {

class DesktopProcess {
 public:
  DesktopProcess(const std::string& path, const std::vector<std::string>& arguments);
  ~DesktopProcess();
  DesktopProcess(const DesktopProcess&) = delete;
  DesktopProcess& operator=(const DesktopProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // Every line written so far (after reading what is waiting).
  const std::vector<std::string>& lines();
  // The first line since `from` that contains `fragment`, and its index.
  std::optional<std::size_t> find(const std::string& fragment, std::size_t from = 0);
  void send(const std::string& line);
  // Ends its standard input.
  void closeInput();

  // Whether it still runs (reaps it when it has ended).
  bool running();
  // `signal` (SIGTERM) and wait; SIGKILL after `seconds`. Returns the wait
  // status.
  int stop(double seconds = 10, int signal = 15);
  // SIGKILL and wait: as a crash would end it.
  void kill();

 private:
  void readAvailable();
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
  int status_ = 0;
  struct Notifier;
  std::unique_ptr<Notifier> notifier_;
};

}  // namespace wf::test
