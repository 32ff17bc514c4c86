/*
 * Fetches the files of a manifest into a folder on a worker thread, with several libcurl transfers
 * driven by one loop. run() skips files that already have the right size, queues the others in a
 * Session, then alternates between filling free slots with begin() and calling step(). writeBody()
 * puts body bytes into the .part file and updates the shared Download totals that progress and the
 * stall check read. When a request ends, ended() finishes the file, begins it again from what is
 * on disk, or fails the whole download. Only finish() gives a file its final name.
 */
#include "app/dictation/curl_model_downloader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wf {

namespace {

// Attempts in a row that bring no new byte before a file gives up.
constexpr int attemptsWithoutProgress = 3;

std::unexpected<ModelDownloadError> failure(std::string reason) {
  return std::unexpected(ModelDownloadError{std::move(reason)});
}

struct Download;

// One file on its way.
struct Transfer {
  Download* download = nullptr;
  const ModelFile* file = nullptr;
  std::string partPath;
  std::string finalPath;
  int fd = -1;
  // Length of the partial copy: read from the file in begin(), then raised by writeBody(). The
  // request resumes at this offset.
  std::int64_t onDisk = 0;
  std::int64_t atAttemptStart = 0;
  int fruitlessAttempts = 0;
  // Set in writeBody(), like `tooLarge`, because libcurl's result code tells only that the
  // callback refused data, not why.
  int writeError = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
};

struct Download {
  FileWriteOps& files;
  const ModelDownloader::Progress& progress;
  std::int64_t total = 0;
  std::int64_t done = 0;
  std::int64_t windowBytes = 0;
  int reportedPermille = -1;

  // Reports only when the thousandth changes, so a large file does not call `progress` for every
  // block. With 1500 of 5300 bytes done the thousandth is 283 and the fraction about 0.1415; a
  // complete download reports 0.5. The initial -1 makes a first call at 0 report too.
  void arrived(std::int64_t bytes) {
    done += bytes;
    windowBytes += bytes;
    const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 1000;
    if (permille != reportedPermille) {
      reportedPermille = permille;
      progress(0.5 * static_cast<double>(done) / static_cast<double>(total > 0 ? total : 1));
    }
  }
};

size_t writeBody(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const size_t bytes = size * count;
  // Checked before writing, so the partial copy cannot grow past the expected size. Returning 0
  // for a non-empty block makes libcurl end the transfer with an error.
  if (transfer.onDisk + static_cast<std::int64_t>(bytes) > transfer.file->size) {
    transfer.tooLarge = true;
    return 0;
  }
  size_t written = 0;
  while (written < bytes) {
    ssize_t n = transfer.download->files.write(transfer.fd, data + written, bytes - written);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the block, and the loop goes on with the rest. A result of 0
    // is no system error and becomes EIO, which keeps `writeError` non-zero for ended().
    if (n <= 0) {
      transfer.writeError = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
    transfer.onDisk += n;
    transfer.download->arrived(n);
  }
  return written;
}

// Gives -1 for a path that is missing or not a regular file, which keeps an empty file (0)
// distinct from none.
std::int64_t sizeOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

// Creates `folder` and its parents, each private to the user.
[[nodiscard]] std::expected<void, SystemError> makeFolders(const std::string& folder) {
  // The search starts after the first character so that a leading slash gives no empty name:
  // "/a/b" makes "/a" here and "/a/b" below.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    if (::mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(SystemError{errno});
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(SystemError{errno});
  return {};
}

class Session {
 public:
  Session(const CurlModelDownloader::Settings& settings, Download& download)
      : settings_(settings), download_(download), multi_(curl_multi_init()) {}
  // Easy handles must leave the multi handle before it is cleaned up. Partial copies stay on disk
  // for a later resume.
  ~Session() {
    for (auto& transfer : transfers_) close(*transfer);
    curl_multi_cleanup(multi_);
  }

  // Opens the partial copy and starts its request, resuming after what is
  // already there. A copy already complete needs no request.
  [[nodiscard]] std::expected<void, ModelDownloadError> begin(Transfer& transfer) {
    transfer.fd = openAtRetrying(AT_FDCWD, transfer.partPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                 0600, download_.files);
    if (transfer.fd < 0) return saveFailure(errno);
    struct stat st;
    if (::fstat(transfer.fd, &st) != 0) return saveFailure(errno);
    transfer.onDisk = st.st_size;
    if (transfer.onDisk > transfer.file->size) {
      if (::ftruncate(transfer.fd, 0) != 0) return saveFailure(errno);
      download_.done -= transfer.onDisk;
      transfer.onDisk = 0;
    }
    transfer.atAttemptStart = transfer.onDisk;
    transfer.writeError = 0;
    transfer.tooLarge = false;
    if (transfer.onDisk == transfer.file->size) return finish(transfer);

    CURL* easy = curl_easy_init();
    transfer.easy = easy;
    const std::string address = baseAddress_ + transfer.file->name;
    const char* protocols = settings_.allowsPlainHttp ? "http,https" : "https";
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Without this, the body of an error page such as a 404 would be written into the partial
    // copy.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 60L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Wrenfold/" WF_VERSION);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    // libcurl keeps this address until the handle is closed, so a Transfer must not move; add()
    // stores each in its own allocation for that reason.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (transfer.onDisk > 0) curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(transfer.onDisk));
    curl_multi_add_handle(multi_, easy);
    ++active_;
    return {};
  }

  void setBaseAddress(std::string address) { baseAddress_ = std::move(address); }
  Transfer& add(std::unique_ptr<Transfer> transfer) {
    transfers_.push_back(std::move(transfer));
    return *transfers_.back();
  }
  int active() const { return active_; }

  // Runs the transfers a little (at most ~0.1 s of waiting); fails when one
  // of them failed for good.
  [[nodiscard]] std::expected<void, ModelDownloadError> step() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result is passed by value because ended() removes the handle, which invalidates
      // `message`.
      if (auto done = ended(*transfer, message->data.result); !done) return done;
    }
    curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
    return {};
  }

 private:
  std::unexpected<ModelDownloadError> saveFailure(int error) {
    return failure("The speech model could not be saved: " + std::string(std::strerror(error)) + ".");
  }

  // May be called twice for one transfer, as ended() followed by finish() does: handle and
  // descriptor are reset, so the second call does nothing and `active_` is lowered once.
  void close(Transfer& transfer) {
    if (transfer.easy) {
      curl_multi_remove_handle(multi_, transfer.easy);
      curl_easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
      --active_;
    }
    if (transfer.fd >= 0) ::close(transfer.fd);
    transfer.fd = -1;
  }

  [[nodiscard]] std::expected<void, ModelDownloadError> finish(Transfer& transfer) {
    close(transfer);
    const std::string& name = transfer.file->name;
    const std::int64_t size = sizeOf(transfer.partPath);
    if (size != transfer.file->size) {
      download_.files.unlinkat(AT_FDCWD, transfer.partPath.c_str(), 0);
      return failure(name + " arrived with " + std::to_string(size) + " bytes instead of " +
                     std::to_string(transfer.file->size) + "; it was removed.");
    }
    if (download_.files.renameat(AT_FDCWD, transfer.partPath.c_str(), AT_FDCWD, transfer.finalPath.c_str()) != 0)
      return saveFailure(errno);
    return {};
  }

  // A transfer's request ended: the file is done, tried again, or the
  // download fails.
  [[nodiscard]] std::expected<void, ModelDownloadError> ended(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string& name = transfer.file->name;
    close(transfer);
    if (result == CURLE_OK) return finish(transfer);
    // A write error or an oversized body also reaches this point as a libcurl error, so both are
    // handled before the retry rules could start the file again.
    if (transfer.writeError) return saveFailure(transfer.writeError);
    if (transfer.tooLarge) {
      download_.files.unlinkat(AT_FDCWD, transfer.partPath.c_str(), 0);
      return failure(name + " is larger than " + std::to_string(transfer.file->size) + " bytes; it was removed.");
    }
    // A server that ignores the range yields CURLE_RANGE_ERROR; 416 means that it rejects the
    // offset. Neither fails at once like other HTTP errors.
    const bool rangeRefused = result == CURLE_RANGE_ERROR || (result == CURLE_HTTP_RETURNED_ERROR && status == 416);
    if (result == CURLE_HTTP_RETURNED_ERROR && !rangeRefused)
      return failure("The server answered " + std::to_string(status) + " for " + name + ".");
    if (result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_TOO_MANY_REDIRECTS || result == CURLE_URL_MALFORMAT)
      return failure(name + " could not be downloaded: " + curl_easy_strerror(result) + ".");

    const bool madeProgress = transfer.onDisk > transfer.atAttemptStart;
    // Counts attempts in a row: a connection dropped after 1000 new bytes sets it back to 0, while
    // the third attempt in a row without a new byte fails. A refused range brings nothing and so
    // counts as well.
    transfer.fruitlessAttempts = madeProgress ? 0 : transfer.fruitlessAttempts + 1;
    if (transfer.fruitlessAttempts >= attemptsWithoutProgress)
      return failure(name + " could not be downloaded: " + curl_easy_strerror(result) + ".");
    // The discarded bytes leave `done` again, so reported progress can fall. begin() then finds no
    // copy and requests the file from its first byte.
    if (rangeRefused) {
      // The server cannot resume: start this file over.
      download_.done -= transfer.onDisk;
      if (download_.files.unlinkat(AT_FDCWD, transfer.partPath.c_str(), 0) != 0) return saveFailure(errno);
    }
    return begin(transfer);
  }

  const CurlModelDownloader::Settings& settings_;
  Download& download_;
  CURLM* multi_;
  std::string baseAddress_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  int active_ = 0;
};

}  // namespace

CurlModelDownloader::CurlModelDownloader(const Clock& clock, Settings settings, FileWriteOps& files)
    : clock_(clock), settings_(settings), files_(files) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlModelDownloader::CurlModelDownloader(const Clock& clock) : CurlModelDownloader(clock, Settings{}) {}

CurlModelDownloader::~CurlModelDownloader() {
  // run() looks at the flag on each turn of its loop, and step() waits at most about 0.1 s, so the
  // worker notices soon.
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
}

void CurlModelDownloader::download(const ModelManifest& manifest, const std::string& folder, Progress progress,
                                   Completion completion) {
  // Waits for the previous download to end, as a joinable thread must not be assigned over. The
  // new thread holds its own copy of the manifest because transfers point at its files.
  // `completion` runs on that thread and so must not call download() itself.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, manifest, folder, progress = std::move(progress),
                         completion = std::move(completion)] { completion(run(manifest, folder, progress)); });
}

std::expected<void, ModelDownloadError> CurlModelDownloader::run(const ModelManifest& manifest,
                                                                 const std::string& folder,
                                                                 const Progress& progress) {
  if (auto made = makeFolders(folder); !made)
    return failure("The speech model could not be saved: " + made.error().description() + ".");

  Download download{files_, progress};
  download.total = manifest.totalSize();
  Session session(settings_, download);
  session.setBaseAddress(manifest.baseAddress);
  std::deque<Transfer*> waiting;
  for (const auto& file : manifest.files) {
    const std::string finalPath = folder + "/" + file.name;
    const std::int64_t existing = sizeOf(finalPath);
    if (existing == file.size) {
      download.done += file.size;
      continue;
    }
    if (existing >= 0) files_.unlinkat(AT_FDCWD, finalPath.c_str(), 0);
    auto transfer = std::make_unique<Transfer>();
    transfer->download = &download;
    transfer->file = &file;
    transfer->partPath = finalPath + ".part";
    transfer->finalPath = finalPath;
    const std::int64_t partial = sizeOf(transfer->partPath);
    if (partial > 0 && partial <= file.size) download.done += partial;
    waiting.push_back(&session.add(std::move(transfer)));
  }
  download.arrived(0);

  const double start = clock_.steadySeconds();
  double windowStart = start;
  for (;;) {
    while (session.active() < settings_.filesAtATime && !waiting.empty()) {
      Transfer* next = waiting.front();
      waiting.pop_front();
      if (auto begun = session.begin(*next); !begun) return begun;
    }
    // Tested before `stopping_` and the limits, so a download whose last file has just finished
    // still succeeds.
    if (session.active() == 0 && waiting.empty()) return {};
    if (stopping_) return failure("The download was stopped.");
    if (auto stepped = session.step(); !stepped) return stepped;

    const double now = clock_.steadySeconds();
    if (now - start >= settings_.totalSeconds) return failure("The download did not finish within 30 minutes.");
    // Windows follow one another and do not slide: with the default settings, fewer than 1048576
    // bytes between seconds 0 and 120 fail the download; otherwise counting restarts at 0 for the
    // next window.
    if (now - windowStart >= settings_.stallWindowSeconds) {
      if (download.windowBytes < settings_.stallBytes)
        return failure("The download stalled: less than 1 MiB arrived in 2 minutes.");
      windowStart = now;
      download.windowBytes = 0;
    }
  }
}

}  // namespace wf
