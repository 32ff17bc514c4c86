/*
 * Runs the downloader against an HTTP server on the loopback interface and checks files, requests,
 * progress and error texts. The fixture serves two files of 5000 and 300 bytes, so the manifest's
 * total is 5300. start() launches a download and turns its completion into a future; run() adds a
 * bounded wait and destroys the downloader before the test looks at the results. The downloader's
 * clock is a ManualScheduler that the tests advance by hand, so the time limits need no real
 * waiting.
 */
#include "app/dictation/curl_model_downloader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "app/dictation/testing/loopback_http_server.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using Route = test::LoopbackHttpServer::Route;

// Bytes that differ from position to position, so a resumed file that
// lost or repeated some bytes shows.
std::string content(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  // 7 and 251 have no common factor, so the pattern repeats only after 251 positions: with seed
  // 'a' it begins 'a', 'h'. A shift shows unless it is a multiple of 251.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

// Writes fail with "no space" once `allowed` bytes have been written.
class FullDisk final : public FileWriteOps {
 public:
  std::size_t allowed = 0;
  ssize_t write(int fd, const void* data, size_t size) override {
    if (allowed == 0) {
      errno = ENOSPC;
      return -1;
    }
    // Writes what still fits, so the caller sees a short write first and ENOSPC only on its next
    // call. The allowance is shared by all files.
    const size_t now = std::min(size, allowed);
    allowed -= now;
    return FileWriteOps::write(fd, data, now);
  }
};

class CurlModelDownloaderTest : public ::testing::Test {
 protected:
  CurlModelDownloaderTest() {
    a = content(5000, 'a');
    b = content(300, 'b');
  }

  ModelManifest manifest() const {
    return {server.address("/model/"), {{"a.onnx", static_cast<std::int64_t>(a.size())}, {"b.txt", 300}}};
  }
  void serveBoth() {
    server.route("/model/a.onnx", {.body = a});
    server.route("/model/b.txt", {.body = b});
  }
  std::string folder() const { return dir / "Models/m"; }

  // Starts a download and returns its result's future.
  std::future<std::expected<void, ModelDownloadError>> start(CurlModelDownloader& downloader,
                                                             ModelManifest files) {
    auto done = std::make_shared<std::promise<std::expected<void, ModelDownloadError>>>();
    auto future = done->get_future();
    downloader.download(
        files, folder(),
        [this](double fraction) {
          // Progress arrives on the worker thread, so it is stored under the mutex and wakes
          // waitForProgress().
          std::lock_guard lock(mutex);
          progress.push_back(fraction);
          progressed.notify_all();
        },
        [done](std::expected<void, ModelDownloadError> result) { done->set_value(std::move(result)); });
    return future;
  }
  std::expected<void, ModelDownloadError> run(CurlModelDownloader::Settings settings = {.allowsPlainHttp = true},
                                              FileWriteOps& files = FileWriteOps::system()) {
    // Local to this function, so its worker has been joined when run() returns; tests can then
    // read `progress` without the mutex.
    CurlModelDownloader downloader(scheduler, settings, files);
    auto future = start(downloader, manifest());
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the download did not end";
      return {};
    }
    return future.get();
  }

  test::TempDir dir;
  test::LoopbackHttpServer server;
  ManualScheduler scheduler;
  std::string a, b;
  // Waits until the downloader has reported `fraction`; false after a
  // generous bound.
  bool waitForProgress(double fraction) {
    std::unique_lock lock(mutex);
    return progressed.wait_for(lock, std::chrono::seconds(30),
                               [&] { return !progress.empty() && progress.back() >= fraction; });
  }

  std::mutex mutex;
  std::condition_variable progressed;
  std::vector<double> progress;
};

TEST_F(CurlModelDownloaderTest, FetchesEachFileReportingHalfScaleProgress) {
  serveBoth();
  ASSERT_TRUE(run());
  EXPECT_EQ(test::readFile(folder() + "/a.onnx"), a);
  EXPECT_EQ(test::readFile(folder() + "/b.txt"), b);
  EXPECT_FALSE(test::pathExists(folder() + "/a.onnx.part"));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0);
  EXPECT_EQ(progress.back(), 0.5);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_LE(progress[i - 1], progress[i]);
  struct stat st;
  ASSERT_EQ(::stat(folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(CurlModelDownloaderTest, KeepsCompleteFilesAndResumesPartialOnes) {
  serveBoth();
  dir.write("Models/m/b.txt", b);
  dir.write("Models/m/a.onnx.part", a.substr(0, 1200));
  ASSERT_TRUE(run());
  // b.txt already has its full size and must cause no request; a.onnx asks only for the bytes from
  // 1200 on.
  EXPECT_EQ(server.requests(), std::vector<std::string>{"/model/a.onnx from 1200"});
  EXPECT_EQ(test::readFile(folder() + "/a.onnx"), a);
  // Both kinds of kept bytes count before anything arrives: 1500 of 5300, halved, is about 0.1415.
  EXPECT_EQ(progress.front(), 0.5 * (1200 + 300) / 5300);
}

TEST_F(CurlModelDownloaderTest, ADroppedConnectionIsResumedWithARange) {
  server.route("/model/a.onnx", {.body = a, .dropAfter = 1000});
  server.route("/model/b.txt", {.body = b});
  ASSERT_TRUE(run());
  EXPECT_EQ(test::readFile(folder() + "/a.onnx"), a);
  const auto requests = server.requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "/model/a.onnx from 1000"), requests.end());
}

TEST_F(CurlModelDownloaderTest, ARedirectIsFollowed) {
  server.route("/model/a.onnx", {.redirectTo = "/store/a"});
  server.route("/store/a", {.body = a});
  server.route("/model/b.txt", {.body = b});
  ASSERT_TRUE(run());
  EXPECT_EQ(test::readFile(folder() + "/a.onnx"), a);
}

TEST_F(CurlModelDownloaderTest, AServerThatCannotResumeStartsTheFileOver) {
  server.route("/model/a.onnx", {.body = a, .honoursRanges = false});
  server.route("/model/b.txt", {.body = b});
  // Seven bytes that do not belong to the file: the request resumes at 7, the server ignores the
  // range, and a copy that was not dropped would leave "garbage" at the front.
  dir.write("Models/m/a.onnx.part", "garbage");
  ASSERT_TRUE(run());
  EXPECT_EQ(test::readFile(folder() + "/a.onnx"), a);
}

TEST_F(CurlModelDownloaderTest, Failures) {
  struct Case {
    const char* name;
    Route route;
    std::string reason;
    CurlModelDownloader::Settings settings;
    // A file that failed its size check is removed; after other failures
    // what arrived stays for the next attempt.
    bool checkedAndRemoved = false;
  };
  const CurlModelDownloader::Settings plainHttp{.allowsPlainHttp = true};
  // Each case ends at a different point: "short" completes its request and fails the size check in
  // finish(); the 5001-byte body is refused in writeBody(); the 404 fails in ended() without a
  // retry; default settings allow HTTPS alone, so libcurl rejects the address.
  const Case cases[] = {
      {"a file shorter than its size", {.body = "short"}, "a.onnx arrived with 5 bytes instead of 5000; it was removed.",
       plainHttp, true},
      {"a file longer than its size", {.body = a + "x"}, "a.onnx is larger than 5000 bytes; it was removed.",
       plainHttp, true},
      {"a missing file", {.status = 404}, "The server answered 404 for a.onnx.", plainHttp},
      {"plain HTTP outside tests", {.body = a}, "a.onnx could not be downloaded: Unsupported protocol.", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.route("/model/a.onnx", c.route);
    server.route("/model/b.txt", {.body = b});
    auto result = run(c.settings);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), c.reason);
    EXPECT_FALSE(test::pathExists(folder() + "/a.onnx"));
    if (c.checkedAndRemoved) {
      EXPECT_FALSE(test::pathExists(folder() + "/a.onnx.part"));
    }
  }
}

TEST_F(CurlModelDownloaderTest, AFullDiskFailsWithTheSystemsReason) {
  serveBoth();
  FullDisk disk;
  // Below the 5000 bytes of a.onnx, which therefore cannot complete however the two files share
  // the space. The message names no file, so it is the same whichever write fails first.
  disk.allowed = 700;
  auto result = run({.allowsPlainHttp = true}, disk);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().description(), "The speech model could not be saved: No space left on device.");
  EXPECT_FALSE(test::pathExists(folder() + "/a.onnx"));
}

// The server holds the connection after a few bytes; the limits are
// measured on the injected clock, which the test moves on.
TEST_F(CurlModelDownloaderTest, TimeLimits) {
  struct Case {
    const char* name;
    CurlModelDownloader::Settings settings;
    double advance;
    std::string reason;
  };
  // The second case sets `stallBytes` to 0 because the stall check could otherwise fire first: the
  // clock stops at 1799.5 s on its way, well past 120, and 5300 bytes are far below 1 MiB.
  const Case cases[] = {
      {"less than 1 MiB in 2 minutes", {.allowsPlainHttp = true}, 120,
       "The download stalled: less than 1 MiB arrived in 2 minutes."},
      {"more than 30 minutes in all", {.stallBytes = 0, .allowsPlainHttp = true}, 1800,
       "The download did not finish within 30 minutes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink((folder() + "/a.onnx.part").c_str());
    {
      std::lock_guard lock(mutex);
      progress.clear();
    }
    test::LoopbackHttpServer stalling;
    stalling.route("/model/a.onnx", {.body = a, .stallAfter = 1000});
    stalling.route("/model/b.txt", {.body = b});
    // Declared after the server so that its worker is joined before the server is destroyed.
    CurlModelDownloader downloader(scheduler, c.settings);
    ModelManifest files = manifest();
    files.baseAddress = stalling.address("/model/");
    auto future = start(downloader, files);
    ASSERT_TRUE(stalling.waitUntilStalled());
    // The bytes sent before the stall are on disk.
    ASSERT_TRUE(waitForProgress(0.5 * 1000 / 5300));
    // The wait above also ensures that run() has read its start time, since bytes arrive only
    // after that; measured from a later start, the limit would not be reached. The two steps end
    // exactly on the limit, which the downloader's >= comparisons include.
    scheduler.advance(c.advance - 0.5);
    scheduler.advance(0.5);
    ASSERT_EQ(future.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    auto result = future.get();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), c.reason);
    // The connection is held until the result is in, so the clock and not the server ends the
    // download.
    stalling.release();
    // What arrived stays for the next attempt.
    EXPECT_EQ(test::readFile(folder() + "/a.onnx.part"), a.substr(0, 1000));
  }
}

}  // namespace
}  // namespace wf
