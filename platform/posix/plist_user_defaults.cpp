/*
 * Holds a map from keys to shared values in memory and carries it to and from one property-list
 * file. A setter swaps a slot under mutex_, raises generation_ and wakes the writer thread, which
 * waits out the delay and calls flush(). flush() copies the slots under mutex_, encodes and writes
 * them with only writeMutex_ held, and then records the copied generation as saved. Loading is
 * split in two: readFile() only classifies what it found, and adoptLocked() puts it into memory
 * and settles whether the object may write. Code that needs both mutexes takes writeMutex_ first.
 */
#include "platform/posix/plist_user_defaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/base/diagnostics.h"
#include "platform/base/file_path.h"
#include "platform/base/files.h"

namespace wf {

namespace {

// A defaults file larger than this is treated as damaged, not loaded.
constexpr std::size_t maxFileSize = 64u << 20;

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames without replacing anything already at `to`.
int renameNoReplace(const std::string& from, const std::string& to) {
  // The kernel checks and renames in one step here, so a file that turns up at `to` at the last
  // moment still gives EEXIST.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: check first, then rename.
  struct stat existing {};
  // lstat does not follow links, so even a dangling link at `to` counts as a taken name.
  if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

PlistUserDefaults::PlistUserDefaults(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
  {
    std::lock_guard lock(mutex_);
    adoptLocked(readFile());
  }
  // Started last, when the file is already in memory, because writerLoop() uses the members at
  // once. A read-only object has no thread.
  if (options_.access == Options::Access::readWrite) writer_ = std::thread([this] { writerLoop(); });
}

PlistUserDefaults::~PlistUserDefaults() {
  {
    std::lock_guard lock(mutex_);
    // Set under mutex_, so the writer cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  (void)flush();  // a failure has its line already
}

std::optional<PropertyValue> PlistUserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return *it->second.value;
}

void PlistUserDefaults::set(std::string_view key, PropertyValue value) {
  // writeFile() relies on this check: it treats encoding as a step that cannot fail.
  if (!acceptsEntry(key, value)) return;
  Slot slot{.value = std::make_shared<const PropertyValue>(std::move(value)), .encoded = nullptr};
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    // An equal value leaves generation_ and the kept encoding alone, so storing it again causes no
    // write.
    if (*it->second.value == *slot.value) return;
    // The slot gets a new value object; the old one is not modified, since a snapshot being
    // written may still share it.
    it->second = std::move(slot);
  } else {
    values_.emplace(std::string(key), std::move(slot));
  }
  ++generation_;
  scheduleWriteLocked();
}

void PlistUserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  ++generation_;
  scheduleWriteLocked();
}

PropertyValue::Dictionary PlistUserDefaults::dictionaryRepresentation() const {
  std::lock_guard lock(mutex_);
  PropertyValue::Dictionary values;
  for (const auto& [key, slot] : values_) values.emplace_hint(values.end(), key, *slot.value);
  return values;
}

bool PlistUserDefaults::damagedFileFound() const {
  std::lock_guard lock(mutex_);
  return damagedFileFound_;
}

std::expected<void, UserDefaultsFlushError> PlistUserDefaults::flush() {
  // Held until the outcome is recorded, so savedGeneration_ cannot fall back to an older
  // snapshot's number.
  std::unique_lock writeLock(writeMutex_);
  Snapshot snapshot;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (options_.access == Options::Access::readOnly) return {};
    // Every earlier write was synced before it counted, so nothing pending
    // means durable.
    if (generation_ == savedGeneration_) return {};
    if (!mayWrite_) return std::unexpected(UserDefaultsFlushError::fileUnreadable());
    snapshot = snapshotLocked();
    // Changes made during the write are not in the snapshot. If 7 is copied here and a set() makes
    // it 8 meanwhile, 7 is recorded as saved and the next flush writes again.
    generation = generation_;
  }
  auto written = writeFile(snapshot);
  {
    std::lock_guard lock(mutex_);
    // Done after a failed write too, so that the retry need not encode the same values again.
    keepEncodingsLocked(snapshot);
    if (written) savedGeneration_ = generation;
  }
  if (!written) {
    // Released before the callback runs, so the callback can use this object without blocking on a
    // lock its own thread holds.
    writeLock.unlock();
    if (options_.didFailToWrite) options_.didFailToWrite();
    return written;
  }
  writeLock.unlock();
  if (options_.didWrite) options_.didWrite();
  return {};
}

void PlistUserDefaults::reload() {
  // Only reads, and reads without mutex_: readers never wait on the disk.
  // writeMutex_ keeps a write of ours from landing between the read and
  // taking it in, which would put the older file back into memory.
  std::lock_guard writeLock(writeMutex_);
  Loaded loaded = readFile();
  std::lock_guard lock(mutex_);
  // Changes of a read-only object, or of one whose file could not be read, do not stop the reload:
  // they can never be saved, so the file's values replace them.
  if (options_.access == Options::Access::readWrite && mayWrite_ && generation_ != savedGeneration_) {
    // Memory is the truth while changes wait for the writer.
    logLine("Not reloading " + path_ + ": it has changes not yet saved");
    return;
  }
  adoptLocked(std::move(loaded));
}

PlistUserDefaults::Loaded PlistUserDefaults::readFile() const {
  Loaded loaded;
  auto contents = readFileCapped(path_, maxFileSize);
  if (!contents) {
    const ReadFailure& failure = contents.error();
    // A missing folder on the way gives ENOENT too, so a first run starts with an empty domain
    // that may be written.
    if (failure.kind == ReadFailure::Kind::system && failure.code == ENOENT) {
      loaded.result = LoadResult::absent;
    } else if (failure.kind == ReadFailure::Kind::system) {
      loaded.result = LoadResult::unreadable;
      loaded.problem = failure.description();
    } else {
      loaded.result = LoadResult::damaged;
      loaded.problem = failure.description();
    }
    return loaded;
  }
  auto parsed = parsePropertyList(std::string_view(*contents));
  if (!parsed) {
    loaded.result = LoadResult::damaged;
    loaded.problem = parsed.error().description();
    return loaded;
  }
  auto* dictionary = parsed->asDictionary();
  if (!dictionary) {
    loaded.result = LoadResult::damaged;
    loaded.problem = "its top level is a " + std::string(propertyTypeName(parsed->type())) + ", not a dictionary";
    return loaded;
  }
  loaded.result = LoadResult::loaded;
  loaded.values = std::move(*dictionary);
  return loaded;
}

void PlistUserDefaults::adoptLocked(Loaded loaded) {
  bool writable = options_.access == Options::Access::readWrite;
  values_.clear();
  for (auto& [key, value] : loaded.values)
    values_.emplace_hint(values_.end(), key,
                         Slot{.value = std::make_shared<const PropertyValue>(std::move(value)), .encoded = nullptr});
  // Decided afresh by each load, so a file that was unreadable earlier and loads now can be
  // written again. It must come before the switch, whose cases may withdraw the permission.
  mayWrite_ = writable;
  switch (loaded.result) {
    case LoadResult::loaded:
    case LoadResult::absent:
      break;
    case LoadResult::damaged:
      damagedFileFound_ = true;
      if (writable)
        moveAsideLocked(loaded.problem);
      else
        logLine("User defaults file " + path_ + " is damaged (" + loaded.problem + "); reading it as empty");
      break;
    case LoadResult::unreadable:
      mayWrite_ = false;
      logLine("Couldn't read user defaults file " + path_ + " (" + loaded.problem +
              "); starting empty and leaving the file as it is");
      break;
  }
  // Memory now says what the file says (or the file is gone).
  savedGeneration_ = generation_;
}

void PlistUserDefaults::moveAsideLocked(const std::string& why) {
  std::string base = path_ + ".corrupt-" + localStamp();
  std::string target = base;
  int error = 0;
  // The first pass tries the plain name, and `attempt` is the suffix for the next pass: pass 2
  // tries the base, pass 3 tries "-2", and the last, 999, tries "-998". If all are taken, error is
  // still EEXIST and the move counts as failed.
  for (int attempt = 2; attempt < 1000; ++attempt) {
    error = renameNoReplace(path_, target);
    if (error != EEXIST) break;
    target = base + "-" + std::to_string(attempt);
  }
  if (error == 0) {
    logLine("User defaults file " + path_ + " is damaged (" + why + "); moved it to " + target);
    return;
  }
  // The damaged file is still at path_, and a write would replace it.
  mayWrite_ = false;
  logLine("User defaults file " + path_ + " is damaged (" + why + ") and could not be moved aside (" +
          std::strerror(error) + "); starting empty and leaving the file as it is");
}

PlistUserDefaults::Snapshot PlistUserDefaults::snapshotLocked() const {
  Snapshot snapshot;
  snapshot.reserve(values_.size());
  // Copying a slot shares its pointers, so a value replaced or removed during the write lives
  // until the snapshot is gone.
  for (const auto& [key, slot] : values_) snapshot.emplace_back(key, slot);
  return snapshot;
}

std::expected<void, UserDefaultsFlushError> PlistUserDefaults::writeFile(Snapshot& snapshot) const {
  auto fail = [this](UserDefaultsFlushError error) -> std::unexpected<UserDefaultsFlushError> {
    logLine("Couldn't save the user defaults to " + path_ + ": " + error.description());
    return std::unexpected(std::move(error));
  };
  // Encoding cannot fail: values were checked when they were set, and what
  // a file held the form holds again.
  std::vector<const BinaryPropertyList::Entry*> entries;
  entries.reserve(snapshot.size());
  for (auto& [key, slot] : snapshot) {
    if (!slot.encoded) slot.encoded = std::make_shared<const BinaryPropertyList::Entry>(key, slot.value);
    // The raw pointer stays valid because the snapshot owns the entry and outlives the write.
    entries.push_back(slot.encoded.get());
  }
  const BinaryPropertyList::DictionaryFile file(entries);
  if (auto folder = parentFolder(path_); folder != ".") {
    if (auto made = ensurePrivateFolder(folder); !made) return fail(UserDefaultsFlushError::system(made.error().code));
  }
  if (auto written = writeFileDurably(path_, file.pieces(), 0600, *options_.fileOps); !written)
    return fail(UserDefaultsFlushError::system(written.error().code));
  return {};
}

void PlistUserDefaults::keepEncodingsLocked(const Snapshot& snapshot) {
  for (const auto& [key, written] : snapshot) {
    auto it = values_.find(key);
    // Compares pointers, not contents: a value set during the write is another object, and must
    // not be given the older value's bytes.
    if (it != values_.end() && it->second.value == written.value && !it->second.encoded)
      it->second.encoded = written.encoded;
  }
}

void PlistUserDefaults::scheduleWriteLocked() {
  // While a write is scheduled, further changes simply join it; the delay is not started again.
  if (options_.access != Options::Access::readWrite || !mayWrite_ || writeScheduled_) return;
  writeScheduled_ = true;
  wake_.notify_all();
}

void PlistUserDefaults::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || writeScheduled_; });
    if (stopping_) return;
    // Let a burst of changes collect; the destructor writes what is left.
    if (wake_.wait_for(lock, options_.writeDelay, [this] { return stopping_; })) return;
    // Cleared before flush() takes its snapshot, so a change that comes too late for this write
    // schedules another.
    writeScheduled_ = false;
    // flush() locks mutex_ itself, after writeMutex_, so it must not be held here.
    lock.unlock();
    (void)flush();
    lock.lock();
  }
}

}  // namespace wf
