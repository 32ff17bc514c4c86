#pragma once
// What the end-to-end test hosts share: answers as one JSON line each on
// standard output (diagnostic lines may come between them), and control
// lines read from standard input on a thread of their own and handed to the
// main queue one by one; the end of standard input quits the Qt loop.
#include <unistd.h>

#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include <QCoreApplication>

#include "platform/base/json.h"
#include "platform/main_queue.h"

namespace wf {

inline void reply(const Json& answer) {
  static std::mutex outputMutex;
  std::string line = dumpSorted(answer).value_or("{}") + "\n";
  std::lock_guard lock(outputMutex);
  ssize_t ignored = ::write(STDOUT_FILENO, line.data(), line.size());
  (void)ignored;
}

// Starts reading; `command` runs on the main thread for each line.
inline void readControlLines(MainQueue& mainQueue, std::function<void(const std::string&)> command) {
  std::thread input([&mainQueue, command = std::move(command)] {
    std::string line;
    while (std::getline(std::cin, line)) {
      mainQueue.async([command, line] { command(line); });
    }
    mainQueue.async([] { QCoreApplication::quit(); });
  });
  input.detach();
}

}  // namespace wf
