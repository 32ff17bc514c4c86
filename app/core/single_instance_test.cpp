#include "app/core/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "app/core/launch_request_listener.h"
#include "platform/fake/manual_scheduler.h"
#include "shared/relay/socket_io.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

Paths pathsWith(const test::TempDir& home, std::optional<std::string> runtime) {
  return Paths::fromEnvironment([&](const std::string& name) -> std::optional<std::string> {
    if (name == "HOME") return home.path();
    if (name == "XDG_RUNTIME_DIR") return runtime;
    return std::nullopt;
  });
}

TEST(SingleInstance, TheFolderIsTheRuntimeFolderElseTheConfigurationFolder) {
  test::TempDir home;
  std::string runtime = home.mkdir("run");
  ::chmod(runtime.c_str(), 0755);
  EXPECT_EQ(SingleInstance::folder(pathsWith(home, runtime)), runtime);
  struct stat info {};
  ASSERT_EQ(::stat(runtime.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  auto fallback = SingleInstance::folder(pathsWith(home, std::nullopt));
  EXPECT_EQ(fallback, home / ".config/wrenfold");
  // A runtime folder we cannot use (a file) falls back too.
  std::string notAFolder = home.write("file", "");
  EXPECT_EQ(SingleInstance::folder(pathsWith(home, notAFolder)), home / ".config/wrenfold");
}

TEST(InstanceLock, OneHolderAtATimeAndALeftoverFileNeverBlocks) {
  test::TempDir dir;
  const std::string path = dir / "app.lock";
  // A lock file left behind by an instance that died.
  dir.write("app.lock", "");
  auto first = InstanceLock::tryTake(path);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->has_value());
  auto second = InstanceLock::tryTake(path);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  first->reset();
  auto third = InstanceLock::tryTake(path);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->has_value());
}

TEST(InstanceLock, AFolderWeCannotWriteIsAnError) {
  auto taken = InstanceLock::tryTake("/proc/wrenfold-no-such-folder/app.lock");
  EXPECT_FALSE(taken);
}

struct Running {
  test::TempDir dir;
  ManualScheduler scheduler;
  std::vector<LaunchRequest> received;
  std::optional<InstanceLock> lock;
  std::unique_ptr<LaunchRequestListener> listener;

  void start(bool withReceiver = true) {
    auto claimed = SingleInstance::claim(dir.path(), {}, {});
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(claimed->has_value());
    lock = std::move(**claimed);
    listener = std::make_unique<LaunchRequestListener>(SingleInstance::socketFile(dir.path()), scheduler);
    ASSERT_TRUE(listener->start());
    if (withReceiver) listener->setReceiver([this](const LaunchRequest& r) { received.push_back(r); });
  }

  // A later launch on its own thread, while this one serves its main queue.
  std::expected<std::optional<InstanceLock>, SystemError> launchAgain(const LaunchRequest& request,
                                                                      SingleInstance::Options options = {}) {
    std::atomic<bool> done = false;
    std::expected<std::optional<InstanceLock>, SystemError> result = std::optional<InstanceLock>();
    std::thread second([&] {
      result = SingleInstance::claim(dir.path(), request, options);
      done = true;
    });
    EXPECT_TRUE(scheduler.pumpUntil([&] { return done.load(); }));
    second.join();
    return result;
  }
};

TEST(SingleInstance, ASecondLaunchHandsItsAddressToTheFirstAndEnds) {
  Running first;
  first.start();
  auto second = first.launchAgain(LaunchRequest{"wrenfold://notebook"});
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->has_value());
  EXPECT_EQ(first.received, std::vector<LaunchRequest>{LaunchRequest{"wrenfold://notebook"}});

  auto third = first.launchAgain(LaunchRequest{});
  ASSERT_TRUE(third);
  EXPECT_FALSE(third->has_value());
  EXPECT_EQ(first.received.size(), 2u);
  EXPECT_EQ(first.received[1], LaunchRequest{});
}

TEST(SingleInstance, RequestsBeforeTheApplicationIsReadyWaitForIt) {
  Running first;
  first.start(/*withReceiver=*/false);
  auto second = first.launchAgain(LaunchRequest{"wrenfold://settings"});
  ASSERT_TRUE(second);
  EXPECT_TRUE(first.received.empty());
  first.listener->setReceiver([&](const LaunchRequest& r) { first.received.push_back(r); });
  EXPECT_EQ(first.received, std::vector<LaunchRequest>{LaunchRequest{"wrenfold://settings"}});
}

TEST(SingleInstance, ALockHeldByAnInstanceThatNeverAnswersTimesOut) {
  test::TempDir dir;
  auto held = InstanceLock::tryTake(SingleInstance::lockFile(dir.path()));
  ASSERT_TRUE(held && held->has_value());
  auto claimed = SingleInstance::claim(dir.path(), {}, {.waitSeconds = 0, .retryInterval = 0, .replyTimeout = 1});
  ASSERT_FALSE(claimed);
  EXPECT_EQ(claimed.error().code, ETIMEDOUT);
}

TEST(SingleInstance, ASocketLeftByADeadInstanceIsReplaced) {
  test::TempDir dir;
  const std::string path = SingleInstance::socketFile(dir.path());
  {
    // Bound, then closed without removing the file: nobody accepts.
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    auto address = makeSocketAddress(path);
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  }
  EXPECT_EQ(SingleInstance::handOver(path, {}, 1), SingleInstance::Handover::refused);
  ManualScheduler scheduler;
  LaunchRequestListener listener(path, scheduler);
  ASSERT_TRUE(listener.start());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  listener.stop();
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(SingleInstance, BytesThatAreNoRequestGetNoAnswer) {
  test::TempDir dir;
  ManualScheduler scheduler;
  std::vector<LaunchRequest> received;
  LaunchRequestListener listener(SingleInstance::socketFile(dir.path()), scheduler);
  ASSERT_TRUE(listener.start());
  listener.setReceiver([&](const LaunchRequest& r) { received.push_back(r); });

  UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  auto address = makeSocketAddress(listener.socketPath());
  ASSERT_EQ(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), socketAddressLength), 0);
  ASSERT_TRUE(writeAll(socket.get(), "not a request"));
  ::shutdown(socket.get(), SHUT_WR);
  EXPECT_EQ(readToEnd(socket.get(), 64), "");
  scheduler.runUntilIdle();
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace wf
