#pragma once
// User defaults kept in one property-list file per domain (the standard
// domain at Paths::standardDefaultsFile(), the app group's suite at
// Paths::suiteDefaultsFile()).
//
// Memory is the truth while the object lives: a write is visible to every
// reader at once, and a background thread writes the whole domain atomically
// (binary form, mode 0600, folder made private) about 100 ms after the first
// of a burst of changes; flush() and the destructor write at once. Every
// write is synced with its folder before it counts as saved, so once flush()
// succeeds the values survive a kill or a power loss.
//
// A write costs what changed, not what the domain holds: each key keeps its
// value's encoded bytes until the value changes, so a write encodes only the
// keys changed since the last one and puts the file together from the kept
// pieces. Values are held by shared pointers, so taking the state to write
// copies no value.
//
// A file that cannot be parsed is moved aside as "<name>.corrupt-<stamp>"
// (local time, yyyyMMdd-HHmmss, "-2", "-3"... when taken) with a
// "[Wrenfold] " line naming that copy before the domain is written again,
// and the domain starts empty; damagedFileFound() then tells the program,
// which tells the user. A file that exists but cannot be read for another reason
// (permissions, too many open files) is left alone: the domain starts empty
// and this object never writes it.
//
// Another process that reads a domain (the widget reads the suite the
// application writes) opens it read-only and calls reload() when the file
// changes; a read-only object never moves, creates or writes the file, and
// its own set()/remove() stay in memory.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/binary_property_list.h"
#include "platform/base/files.h"
#include "platform/user_defaults.h"

namespace wf {

struct PlistUserDefaultsOptions {
  enum class Access { readWrite, readOnly };
  Access access = Access::readWrite;
  // From the first unsaved change to the background write.
  std::chrono::milliseconds writeDelay{100};
  // Called after each successful write of the file, on the writing thread.
  std::function<void()> didWrite;
  // Called after each write of the file that failed (the changes stay in
  // memory and are tried again with the next change), on the writing thread.
  std::function<void()> didFailToWrite;
  // The calls of every write of the file (a test makes one step fail).
  FileWriteOps* fileOps = &FileWriteOps::system();
};

class PlistUserDefaults final : public UserDefaults {
 public:
  using Options = PlistUserDefaultsOptions;

  // Loads the domain from `path` (absent file: empty domain).
  explicit PlistUserDefaults(std::string path, Options options = {});
  // Writes what is still pending, then stops the writer.
  ~PlistUserDefaults() override;
  PlistUserDefaults(const PlistUserDefaults&) = delete;
  PlistUserDefaults& operator=(const PlistUserDefaults&) = delete;

  std::optional<PropertyValue> object(std::string_view key) const override;
  void set(std::string_view key, PropertyValue value) override;
  void remove(std::string_view key) override;
  // Succeeds when nothing is pending afterwards: the file holds memory and
  // is synced. A read-only object has nothing of its own to write and always
  // succeeds; an object whose file could not be read fails with
  // fileUnreadable as long as it has changes.
  [[nodiscard]] std::expected<void, UserDefaultsFlushError> flush() override;
  PropertyValue::Dictionary dictionaryRepresentation() const override;

  // Replaces the values in memory with what the file holds now (an empty
  // domain when it is absent or unusable). It never writes the file: a
  // writable object with changes not yet saved keeps memory as it is.
  void reload();

  const std::string& path() const { return path_; }

  // Whether a load of this object found the file damaged (it was then moved
  // aside, or left in place when that failed) and started the domain empty.
  bool damagedFileFound() const;

 private:
  enum class LoadResult { loaded, absent, damaged, unreadable };
  struct Loaded {
    LoadResult result = LoadResult::absent;
    PropertyValue::Dictionary values;
    std::string problem;
  };
  // One key's value, and its encoded bytes once a write has made them (none
  // while the value is newer than its encoding).
  struct Slot {
    std::shared_ptr<const PropertyValue> value;
    std::shared_ptr<const BinaryPropertyList::Entry> encoded;
  };
  using Slots = std::map<std::string, Slot, std::less<>>;
  // What a write takes from memory: the keys in order, with their slots.
  using Snapshot = std::vector<std::pair<std::string, Slot>>;

  Loaded readFile() const;
  // Applies a load to memory; called with mutex_ held.
  void adoptLocked(Loaded loaded);
  void moveAsideLocked(const std::string& why);
  Snapshot snapshotLocked() const;
  // Encodes what the snapshot lacks, then writes and syncs the whole domain;
  // says why on failure (and logs it). Called with writeMutex_ held.
  [[nodiscard]] std::expected<void, UserDefaultsFlushError> writeFile(Snapshot& snapshot) const;
  // Keeps the encodings a write made for the values still in memory.
  void keepEncodingsLocked(const Snapshot& snapshot);
  void scheduleWriteLocked();
  void writerLoop();

  const std::string path_;
  const Options options_;

  // Serialises file writes (and reloads), so a newer snapshot is never
  // overwritten by an older one. Taken before mutex_.
  std::mutex writeMutex_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Slots values_;
  std::uint64_t generation_ = 0;       // bumped by every change
  std::uint64_t savedGeneration_ = 0;  // what the file holds
  bool writeScheduled_ = false;
  bool stopping_ = false;
  // False for a read-only object and for a file we could not read.
  bool mayWrite_ = true;
  bool damagedFileFound_ = false;
  std::thread writer_;
};

}  // namespace wf
