/*
 * Spawns a program as a child process, reads its figures from /proc while it runs, and ends it
 * with SIGTERM. Everything hangs on pid_: it is -1 after a failed spawn or a stop, and both
 * readings then come out as 0.
 */
#include "bench/support/launched_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>

namespace wf::bench {

LaunchedProgram::LaunchedProgram(const std::string& path, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment) {
  // These arrays borrow the strings' own buffers, and each must end in a null pointer.
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (const auto& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

LaunchedProgram::~LaunchedProgram() { stop(); }

double LaunchedProgram::residentMegabytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  // The value is in kB and stod stops at the unit: "VmRSS:  51200 kB" gives 50.
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

int LaunchedProgram::mappedLibraries() const {
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::set<std::string> libraries;
  std::string line;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    // A library is mapped in several segments, one line each; the set counts its path once.
    if (file.find(".so") != std::string::npos) libraries.insert(file);
  }
  return static_cast<int>(libraries.size());
}

int LaunchedProgram::stop() {
  // kill with -1 would signal every process we may signal.
  if (pid_ <= 0) return 0;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be reused, so the destructor's later stop() must find nothing to
  // kill.
  pid_ = -1;
  return status;
}

}  // namespace wf::bench
