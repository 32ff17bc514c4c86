/*
 * Runs the store against a manual clock, background queues that work when drained, a scripted
 * downloader and loader, and real files in a temporary folder. Nothing queued moves until a test
 * calls settle(), runUntilIdle() or advance(), so a test can look at the store between two steps,
 * for example when the main queue has run but the load has not. `statuses` collects what the store
 * publishes, beginning with its status at the time of subscribing.
 */
#include "app/dictation/dictation_model_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/dictation/dictation_model_texts.h"
#include "app/dictation/disk_capacity.h"
#include "app/dictation/recognizer_deadlines.h"
#include "app/dictation/testing/fake_model_downloader.h"
#include "app/dictation/testing/fake_recognizer_loader.h"
#include "platform/fake/fake_background_queues.h"
#include "platform/fake/manual_scheduler.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using S = DictationModelStatus;

// Two tiny files, of 3 and 2 bytes. writeModel() must write the same names and lengths, or the
// store takes the model for incomplete.
ModelManifest smallManifest() { return {"https://models.invalid/", {{"encoder", 3}, {"tokens.txt", 2}}}; }

// Unlinks fail with the given error for paths that contain `match`.
class FailingRemoval final : public FileWriteOps {
 public:
  std::string match;
  int error = EBUSY;
  int unlinkat(int dirfd, const char* path, int flags) override {
    // An empty `match` would be found in every path, so it is checked apart and means that nothing
    // fails.
    if (!match.empty() && std::string(path).find(match) != std::string::npos) {
      // Fails the way the system call does, with errno set and -1 returned, because the store
      // reads errno for its message.
      errno = error;
      return -1;
    }
    return FileWriteOps::unlinkat(dirfd, path, flags);
  }
};

class DictationModelStoreTest : public ::testing::Test {
 protected:
  // Must name the folder that the store itself builds from its directory.
  std::string modelFolder() const { return dir / "Models/parakeet-tdt-0.6b-v3"; }
  void writeModel() {
    dir.write("Models/parakeet-tdt-0.6b-v3/encoder", "abc");
    dir.write("Models/parakeet-tdt-0.6b-v3/tokens.txt", "ab");
  }
  // May be called several times in one test. Each call builds a new store over the same files and
  // fakes, much like a restart of the application, and starts the list of statuses afresh.
  DictationModelStore& make() {
    statuses.clear();
    store = std::make_unique<DictationModelStore>(
        dir / "Models", DictationModelStore::Services{scheduler, background, downloader, loader, removal},
        [this] { return freeBytes; }, smallManifest());
    // Subscribing delivers the current status at once, so the list starts with it.
    subscription = store->observeStatus([this](const S& s) { statuses.push_back(s); });
    return *store;
  }
  // Lets background work and its hops to the main queue run.
  void settle() {
    // Each side can create work for the other: a load posts its result to the main queue, and that
    // result starts a recognition in the background. The sum runs both in each round, where ||
    // could skip one; the loop ends when neither had anything to do.
    while (background.drainAll() + scheduler.runUntilIdle() > 0) {
    }
  }
  using Results = std::vector<std::expected<std::string, DictationModelError>>;
  // Asks for a transcription of `seconds` of samples and leaves its work
  // queued; the results arrive in the vector as they come.
  std::shared_ptr<Results> transcribeQueued(double seconds) {
    // Shared with the callback, so a result that arrives late still has a place to go.
    auto results = std::make_shared<Results>();
    // 16000 samples stand for one second, so 60 seconds make 960000 samples.
    store->transcribe(std::vector<float>(static_cast<std::size_t>(seconds * 16000)),
                      [results](std::expected<std::string, DictationModelError> r) { results->push_back(std::move(r)); });
    return results;
  }
  // Unlike transcribeQueued(), this runs all the work before it returns, so the results are
  // complete.
  std::vector<std::expected<std::string, DictationModelError>> transcribe(int times = 1) {
    auto results = std::make_shared<std::vector<std::expected<std::string, DictationModelError>>>();
    for (int i = 0; i < times; ++i)
      store->transcribe({0.25f}, [results](std::expected<std::string, DictationModelError> r) {
        results->push_back(std::move(r));
      });
    settle();
    return *results;
  }

  // The fakes are declared before the store and so outlive it, as its Services require. The
  // subscription comes last and is destroyed first.
  test::TempDir dir;
  ManualScheduler scheduler;
  FakeBackgroundQueues background;
  test::FakeModelDownloader downloader;
  test::FakeRecognizerLoader loader;
  FailingRemoval removal;
  // Well above the 800'000'000 bytes a download needs, so space matters only in tests that change
  // it.
  std::optional<std::int64_t> freeBytes = 10'000'000'000;
  std::unique_ptr<DictationModelStore> store;
  std::vector<S> statuses;
  Subscription subscription;
};

// Goes from no files to a tokens.txt one byte short and then to the full set, which shows that
// lengths count and not just names.
TEST_F(DictationModelStoreTest, StartsReadyOnlyWithCompleteFiles) {
  EXPECT_EQ(make().status(), S::notDownloaded());
  dir.write("Models/parakeet-tdt-0.6b-v3/encoder", "abc");
  dir.write("Models/parakeet-tdt-0.6b-v3/tokens.txt", "a");
  EXPECT_EQ(make().status(), S::notDownloaded());
  writeModel();
  EXPECT_EQ(make().status(), S::ready());
  // A ready status comes from looking at the files; no recognizer was loaded for it.
  EXPECT_TRUE(loader.loadedFolders.empty());
}

TEST_F(DictationModelStoreTest, ADownloadReportsDoubledProgressThenPreparesTheModel) {
  make().download();
  ASSERT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(downloader.calls[0].folder, modelFolder());
  EXPECT_EQ(downloader.calls[0].manifest.files, smallManifest().files);
  auto& call = downloader.calls[0];
  // Reported 0.3, doubled to 0.6.
  call.progress(0.3);
  settle();
  EXPECT_EQ(store->status(), S::downloading(0.6));
  // Doubled this is 1.4, which the table holds at 1. The NaN after it is dropped and changes
  // nothing.
  call.progress(0.7);
  call.progress(std::nan(""));
  settle();
  EXPECT_EQ(store->status(), S::downloading(1.0));

  writeModel();
  call.completion({});
  // Runs the main queue alone. The load stays in the background queue, which makes the preparing
  // status visible.
  scheduler.runUntilIdle();
  EXPECT_EQ(store->status(), S::preparing());
  settle();
  EXPECT_EQ(loader.loadedFolders, std::vector<std::string>{modelFolder()});
  // Preparing appears once, although both the finished download and the started load lead to it:
  // the second changes nothing and is not published.
  EXPECT_EQ(statuses, (std::vector<S>{S::notDownloaded(), S::downloading(0), S::downloading(0.6),
                                      S::downloading(1.0), S::preparing(), S::ready()}));
}

TEST_F(DictationModelStoreTest, DownloadFailures) {
  struct Case {
    const char* name;
    std::expected<void, ModelDownloadError> result;
    bool filesWritten;
    S after;
  };
  const Case cases[] = {
      {"the downloader's reason", std::unexpected(ModelDownloadError{"The download stalled."}), false,
       S::failed("The download stalled.")},
      {"files missing after a reported success", {}, false, S::failed("The speech model's files are incomplete.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The downloader is shared by the cases, so calls left from the previous one would upset at(0)
    // and the count below.
    downloader.calls.clear();
    make().download();
    downloader.calls.at(0).completion(c.result);
    settle();
    EXPECT_EQ(store->status(), c.after);
    EXPECT_TRUE(loader.loadedFolders.empty());
    // Download is offered again from the failure.
    store->download();
    EXPECT_EQ(store->status(), S::downloading(0));
    // The failed attempt and the new one.
    EXPECT_EQ(downloader.calls.size(), 2u);
  }
}

TEST_F(DictationModelStoreTest, TheFreeSpaceDecidesWhetherADownloadStarts) {
  // One byte below the limit.
  freeBytes = 799'999'999;
  make().download();
  EXPECT_TRUE(downloader.calls.empty());
  ASSERT_EQ(store->status().kind(), S::Kind::failed);
  EXPECT_TRUE(store->status().reason().ends_with("and this computer has 799 MB."));

  freeBytes = 800'000'000;
  store->download();
  EXPECT_EQ(store->status(), S::downloading(0));

  // An unknown amount of free space lets the download start.
  freeBytes = std::nullopt;
  downloader.calls.clear();
  make().download();
  EXPECT_EQ(downloader.calls.size(), 1u);
}

TEST_F(DictationModelStoreTest, DownloadAndDeleteOnlyWhereTheStatusAllows) {
  make().download();
  // Both calls come while downloading and are ignored, so the single downloader call remains.
  store->download();
  store->deleteModel();
  EXPECT_EQ(downloader.calls.size(), 1u);
  EXPECT_EQ(store->status(), S::downloading(0));

  writeModel();
  downloader.calls[0].completion({});
  // Stops at preparing, with the load still waiting in the background, to try both calls in that
  // status too.
  scheduler.runUntilIdle();
  ASSERT_EQ(store->status(), S::preparing());
  store->download();
  store->deleteModel();
  EXPECT_EQ(store->status(), S::preparing());
  // A new store over the complete files starts ready, where download() must do nothing.
  EXPECT_TRUE(make().status() == S::ready());

  store->download();
  EXPECT_EQ(downloader.calls.size(), 1u);

  // Without files the new store starts as not downloaded, and deleting then has nothing to do.
  std::filesystem::remove_all(modelFolder());
  make().deleteModel();
  EXPECT_EQ(store->status(), S::notDownloaded());
}

TEST_F(DictationModelStoreTest, DeletingRemovesTheFilesFromReadyOrFailed) {
  writeModel();
  // A file the manifest does not list. It must go as well, since the whole folder is removed and
  // not just the listed files.
  dir.write("Models/parakeet-tdt-0.6b-v3/encoder.part", "a");
  make().deleteModel();
  EXPECT_EQ(store->status(), S::notDownloaded());
  struct stat st;
  EXPECT_NE(::stat(modelFolder().c_str(), &st), 0);
  // The models directory above the folder stays.
  EXPECT_EQ(::stat((dir / "Models").c_str(), &st), 0);

  // Too little space is a quick way to a failed model that has no files. Deleting it succeeds,
  // because a missing folder counts as removed.
  freeBytes = 1;
  make().download();
  ASSERT_EQ(store->status().kind(), S::Kind::failed);
  store->deleteModel();
  EXPECT_EQ(store->status(), S::notDownloaded());
}

TEST_F(DictationModelStoreTest, FilesThatCannotBeRemovedLeaveTheModelFailed) {
  writeModel();
  // One file inside the folder resists. The reason shown must be that file's error, not that the
  // folder is not empty.
  removal.match = "tokens.txt";
  make().deleteModel();
  EXPECT_EQ(store->status(), S::failed("The model's files could not be removed: Device or resource busy."));
  removal.match.clear();
  // The failed status allows another try, which now succeeds.
  store->deleteModel();
  EXPECT_EQ(store->status(), S::notDownloaded());
}

// Both recordings are requested before any work runs, so the second joins the load that the first
// one started.
TEST_F(DictationModelStoreTest, TranscriptionsShareOnePreparation) {
  writeModel();
  loader.transcript = "  ship it\n";
  make();
  const auto results = transcribe(2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], "ship it");
  EXPECT_EQ(results[1], "ship it");
  EXPECT_EQ(loader.loadedFolders.size(), 1u);
  // Recognitions do not move the status; the one load accounts for both changes.
  EXPECT_EQ(statuses, (std::vector<S>{S::ready(), S::preparing(), S::ready()}));

  // The prepared recognizer is kept for later recordings.
  EXPECT_EQ(transcribe().at(0), "ship it");
  EXPECT_EQ(loader.loadedFolders.size(), 1u);
  // Two recordings from the first round and one from the second.
  EXPECT_EQ(loader.recognized.size(), 3u);
}

TEST_F(DictationModelStoreTest, WithoutAModelATranscriptionFailsAtOnce) {
  make();
  std::optional<std::expected<std::string, DictationModelError>> result;
  // No work is run before the check: the completion is called inside transcribe(), which also
  // makes the captured reference valid.
  store->transcribe({0.1f}, [&](auto r) { result = r; });
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::unexpected(DictationModelError::notDownloaded()));
  EXPECT_EQ(result->error().description(), "The speech model is not downloaded.");
  EXPECT_EQ(store->status(), S::notDownloaded());
}

TEST_F(DictationModelStoreTest, AFailedPreparationFailsTheModelAndItsTranscription) {
  writeModel();
  loader.loadFailure = "The speech model is damaged.";
  make();
  EXPECT_EQ(transcribe().at(0), std::unexpected(DictationModelError::recognizer("The speech model is damaged.")));
  EXPECT_EQ(store->status(), S::failed("The speech model is damaged."));
  // A failed model offers no recognizer, so a transcription would be refused rather than start
  // another load.
  EXPECT_EQ(store->recognizer(), nullptr);
}

// The model itself is fine when one recording fails, so the status must stay ready.
TEST_F(DictationModelStoreTest, ARecognitionFailureLeavesTheStatusAlone) {
  writeModel();
  loader.recognizeFailure = "The recognizer stopped.";
  make();
  EXPECT_EQ(transcribe().at(0), std::unexpected(DictationModelError::recognizer("The recognizer stopped.")));
  EXPECT_EQ(store->status(), S::ready());
}

// A recognizer process that hangs while loading (stopped, or stuck in the
// runtime) would leave the model preparing for good.
TEST_F(DictationModelStoreTest, ALoadPastItsDeadlineFailsTheModelAndIsStopped) {
  writeModel();
  make();
  auto results = transcribeQueued(1);
  // Moves the clock without draining the background queue. The load job never gets to run, which
  // plays the part of a hanging process.
  scheduler.advance(recognizerLoadDeadlineSeconds - 1);
  EXPECT_EQ(store->status(), S::preparing());
  EXPECT_TRUE(results->empty());

  scheduler.advance(1);
  const S failed = S::failed(std::string(modelLoadTimeoutText()));
  EXPECT_EQ(store->status(), failed);
  EXPECT_EQ(modelLoadTimeoutText(),
            "The speech model did not load within 3 minutes. Delete the speech model and download it again.");
  ASSERT_EQ(results->size(), 1u);
  EXPECT_EQ(results->at(0),
            std::unexpected(DictationModelError::recognizer(std::string(modelLoadTimeoutText()))));

  // The load's own late end finds its stop requested and changes nothing.
  settle();
  // The job runs only now, after the deadline, and finds its token already stopped.
  EXPECT_EQ(loader.loadsStopped, std::vector<bool>{true});
  EXPECT_EQ(store->status(), failed);
  // The late end of the load must not call the completion again.
  EXPECT_EQ(results->size(), 1u);
  EXPECT_EQ(statuses, (std::vector<S>{S::ready(), S::preparing(), failed}));
}

// A recognizer that hangs on a recording fails that recording at a
// deadline that grows with its length; the status stays, and the next
// recording is timed from its own start, not from when it was made.
TEST_F(DictationModelStoreTest, ARecognitionPastItsDeadlineFailsThatRecordingOnly) {
  writeModel();
  make().prepare();
  settle();
  ASSERT_EQ(store->status(), S::ready());
  const double oneSecond = recognitionDeadlineSeconds(16000, false);
  // The deadline grows by one second for each second of audio: 60 s have 59 s more than 1 s.
  EXPECT_EQ(recognitionDeadlineSeconds(60 * 16000, false), oneSecond + 59);

  // Both are queued together, but the second must wait for the first to end before its own time
  // starts.
  auto hung = transcribeQueued(1);
  auto next = transcribeQueued(60);
  scheduler.advance(oneSecond - 1);
  EXPECT_TRUE(hung->empty());
  scheduler.advance(1);
  ASSERT_EQ(hung->size(), 1u);
  EXPECT_EQ(hung->at(0), std::unexpected(DictationModelError::recognizer(std::string(recognitionTimeoutText))));
  EXPECT_EQ(store->status(), S::ready());

  // The 60 s recording started only now, and has longer.
  scheduler.advance(oneSecond);
  EXPECT_TRUE(next->empty());
  // The second has oneSecond + 59 from its start. After oneSecond has passed, 59 s are left; this
  // step uses 58 of them, and the last second follows below.
  scheduler.advance(recognitionDeadlineSeconds(60 * 16000, false) - oneSecond - 1);
  EXPECT_TRUE(next->empty());
  scheduler.advance(1);
  ASSERT_EQ(next->size(), 1u);
  EXPECT_FALSE(next->at(0));

  // Their jobs, run late, found their stops requested; their answers are
  // not delivered a second time. The recognizer still serves.
  settle();
  // Each job got a stop of its own, so stopping the first did not stop the second before its time.
  EXPECT_EQ(loader.recognitionsStopped, (std::vector<bool>{true, true}));
  EXPECT_EQ(hung->size(), 1u);
  EXPECT_EQ(next->size(), 1u);
  // The same recognizer answers again; the list below shows no further preparation.
  EXPECT_EQ(transcribe().at(0), "hello");
  EXPECT_EQ(statuses, (std::vector<S>{S::ready(), S::preparing(), S::ready()}));
}

// A recognizer whose process was stopped loads the model again before the
// next recording: that recording has the load's time as well.
TEST_F(DictationModelStoreTest, ARecognitionThatLoadsFirstHasTheLoadsTimeToo) {
  writeModel();
  make().prepare();
  settle();
  // The recognizer now reports that its process must load first, so the deadline is set with the
  // load's time from the start.
  loader.loaded = false;
  auto results = transcribeQueued(1);
  // The time that would do for a loaded recognizer passes without a failure.
  scheduler.advance(recognitionDeadlineSeconds(16000, false));
  EXPECT_TRUE(results->empty());
  // Now the recording's time and the load's time have both passed, and the deadline ends it.
  scheduler.advance(recognizerLoadDeadlineSeconds);
  EXPECT_EQ(results->size(), 1u);
}

TEST_F(DictationModelStoreTest, UnloadingDuringPreparationShowsReadyAndTheLateResultChangesNothing) {
  writeModel();
  make().prepare();
  // Asking again during the preparation returns the same task, kept here for the comparison below.
  auto first = store->recognizer();
  EXPECT_EQ(store->status(), S::preparing());
  store->unload();
  EXPECT_EQ(store->status(), S::ready());
  // The dropped load runs to its end here, and the list below shows no trace of it.
  settle();
  EXPECT_EQ(statuses, (std::vector<S>{S::ready(), S::preparing(), S::ready()}));
  auto second = store->recognizer();
  // The old task was let go by unload(), so a new request starts its own.
  EXPECT_NE(second, first);
  settle();
  // The dropped load and the new one.
  EXPECT_EQ(loader.loadedFolders.size(), 2u);
}

// The counterpart to the test above: a failure from a load the store no longer holds must not turn
// the ready model into a failed one.
TEST_F(DictationModelStoreTest, ALateFailureOfADroppedPreparationChangesNothing) {
  writeModel();
  loader.loadFailure = "bad";
  make().prepare();
  store->unload();
  settle();
  EXPECT_EQ(store->status(), S::ready());
}

TEST_F(DictationModelStoreTest, ResultsArrivingAfterTheStoreIsGoneAreDropped) {
  make().download();
  // A copy, whose callbacks are used after the store is destroyed. They reach it through its
  // lifetime guard, so they find it gone and do nothing.
  auto call = downloader.calls.at(0);
  store.reset();
  call.progress(0.2);
  call.completion({});
  settle();
  // Getting this far without touching the destroyed store is the whole check.
  SUCCEED();
}

// The default free space check relies on this, since the models directory need not exist before a
// first download.
TEST(DiskCapacityTest, AFolderNotYetMadeReportsItsNearestParent) {
  test::TempDir dir;
  const auto parent = availableDiskCapacity(dir.path());
  const auto missing = availableDiskCapacity(dir / "a/b/Models");
  ASSERT_TRUE(parent);
  ASSERT_TRUE(missing);
  // The same volume; other writers may change it slightly meanwhile.
  EXPECT_NEAR(static_cast<double>(*missing), static_cast<double>(*parent), 64.0 * 1024 * 1024);
  // A relative name without an existing folder above it gives no figure.
  EXPECT_FALSE(availableDiskCapacity("relative-name-that-does-not-exist"));
}

}  // namespace
}  // namespace wf
