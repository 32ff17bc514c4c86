#include "relay/fake_app_listener.h"

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shared/relay/socket_io.h"

namespace wf::test {

FakeAppListener::FakeAppListener(std::string path) : path_(std::move(path)) {
  listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = UnixSocketAddress::forPath(path_);
  if (!listener_ || !address || address->bind(listener_.get()) != 0 ||
      ::listen(listener_.get(), 16) != 0) {
    ADD_FAILURE() << "could not listen on " << path_ << ": " << std::strerror(errno);
  }
}

FakeAppListener::~FakeAppListener() { join(); }

void FakeAppListener::serve(Answer answer, int connections) {
  thread_ = std::thread([this, answer = std::move(answer), connections] {
    for (int i = 0; i < connections; ++i) {
      UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!connection) return;
      std::string request = readToEnd(connection.get(), 64 << 20).value_or("<unreadable>");
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      if (auto reply = answer(request)) writeAll(connection.get(), *reply);
    }
  });
}

void FakeAppListener::join() {
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> FakeAppListener::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int openDescriptorCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(dir);
  }
  return count;
}

}  // namespace wf::test
