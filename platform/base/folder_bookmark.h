#pragma once
// Remembering a folder the user chose, so it can be reached again in later
// launches, and turning the remembered data back into a folder.
//
// Bookmark data here is a small record of the folder's absolute path and the
// device and inode it had when the data was made:
//
//   bytes 0-3    "WFBM"
//   byte  4      format version, 1
//   bytes 5-12   device number, unsigned 64-bit little-endian
//   bytes 13-20  inode number, unsigned 64-bit little-endian
//   bytes 21-    the absolute path, as bytes (no terminating NUL)
//
// Owners store the bytes as they are (in the user defaults directly, or as
// base64 inside JSON). Data in any other form, such as bookmarks carried over
// from another system, resolves as stale, so the user is asked to choose the
// folder again.
//
// Linux has no security scope: startAccessing always succeeds and
// stopAccessing does nothing, so owners can keep the begin/end pairing.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/error.h"

namespace wf {

struct FolderBookmark {
  using Data = std::string;

  // The outcome of resolving bookmark data. An owner without any data has no
  // state at all rather than `stale`.
  class State {
   public:
    // The folder opened as a directory; `path` is its address.
    static State reachable(std::string path) { return State(std::move(path)); }
    // The data did not resolve, or the folder did not open as a directory.
    static State stale() { return State(std::nullopt); }

    bool isReachable() const { return path_.has_value(); }
    bool isStale() const { return !path_.has_value(); }
    // The folder's address when reachable.
    const std::optional<std::string>& path() const { return path_; }

    // Both reachable with equal addresses, or both stale.
    friend bool operator==(const State&, const State&) = default;

   private:
    explicit State(std::optional<std::string> path) : path_(std::move(path)) {}
    std::optional<std::string> path_;
  };

  struct Resolution {
    State state;
    // Present when the folder is reachable but no longer the one the data
    // recorded (its device or inode changed: the folder was recreated or
    // replaced at the same path). The owner stores this in place of its old
    // data.
    std::optional<Data> refreshedData;
  };

  // Bookmark data of the folder at `path` (made absolute against the working
  // folder when relative). The path must exist; it is not required to be a
  // folder here, but only a folder ever resolves as reachable. Fails with the
  // system's error (ENOENT, EACCES, ...).
  [[nodiscard]] static std::expected<Data, SystemError> makeBookmark(const std::string& path);

  // Never fails: every failure is `stale`. Opens the path read-only as a
  // directory, closes it again at once, and compares its identity with the
  // recorded one.
  static Resolution resolve(std::string_view data);

  // The path recorded in the data, read without touching the file system
  // (what a stale folder's row still shows); none for data in another form.
  static std::optional<std::string> recordedPath(std::string_view data);

  static bool startAccessing(const std::string& path);
  static void stopAccessing(const std::string& path);
};

}  // namespace wf
