#pragma once
// Reads one user-chosen prompt folder laid out as Agent Skills: every
// "SKILL.md" in the folder or in a subfolder at most three levels below it
// (a folder holding one is a single prompt and is not walked further), and
// every plain ".md" file at the top of a folder that is not itself a plugin.
// A plugin folder (one with ".claude-plugin/plugin.json") labels the prompts
// below it with its name; otherwise the folder's name is the label.
//
// Everything below the chosen folder is reached relative to open folder
// descriptors, never following a symbolic link; files are opened
// non-blocking and read only when they are regular, at most 262144 bytes
// (plugin.json: 65536). Hidden entries and "node_modules" are passed over,
// cloud placeholders are reported instead of downloaded, and nothing is
// written or run. Files that are found but cannot be used are returned as
// skipped entries with their reason.
//
// Repeated scans reuse what an earlier scan read through a cache the caller
// owns, keyed by relative path and checked against each file's identity,
// size and modification time. Entry names that are not UTF-8 are used as
// their bytes for the system calls and shown (and keyed) decoded, invalid
// sequences as U+FFFD.
//
// A PromptFolder serves one scan or read on one thread; every call is
// synchronous. Both the prompts store and the assistant bridge use it.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "app/picker/prompt_folder_error.h"
#include "app/picker/prompt_scan.h"
#include "app/picker/skipped_prompt.h"
#include "platform/base/error.h"
#include "platform/base/files.h"
#include "platform/base/locale.h"
#include "platform/file_coordination.h"

namespace wf {

class PromptFolder {
 public:
  // 262144 bytes is still read; 262145 is too large.
  static constexpr std::size_t promptFileLimit = 262144;
  static constexpr std::size_t pluginFileLimit = 65536;
  // Subfolders deeper than this below the chosen folder are not looked at.
  static constexpr int deepestLevel = 3;

  // A file's identity and version from its stat record. The device is kept
  // whole (Linux device numbers do not fit 32 bits). The link count is part
  // of it: a file that gains a second name is one readFile refuses.
  struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    std::uint64_t links = 1;

    // What readFile requires besides being a regular file.
    bool isSinglyLinked() const { return links == 1; }

    static Stamp of(const struct stat& info);
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };

  // What a file yielded: its decoded text, or why it was skipped.
  class Content {
   public:
    static Content text(std::string text) { return Content(std::make_shared<const std::string>(std::move(text))); }
    static Content skipped(SkippedPrompt::Reason reason) { return Content(std::move(reason)); }

    bool isText() const { return value_.index() == 0; }
    // The whole text of the file; null when skipped.
    const std::string* text() const {
      auto* shared = std::get_if<std::shared_ptr<const std::string>>(&value_);
      return shared ? shared->get() : nullptr;
    }
    // The reason; null for text.
    const SkippedPrompt::Reason* skipped() const { return std::get_if<SkippedPrompt::Reason>(&value_); }

    // Same case and payload (texts by canonical equivalence).
    friend bool operator==(const Content& lhs, const Content& rhs);

   private:
    // Texts are shared, so carrying a cache entry into the next scan's cache
    // copies no file.
    explicit Content(std::shared_ptr<const std::string> text) : value_(std::move(text)) {}
    explicit Content(SkippedPrompt::Reason reason) : value_(std::move(reason)) {}
    std::variant<std::shared_ptr<const std::string>, SkippedPrompt::Reason> value_;
  };

  struct CacheEntry {
    Stamp stamp;
    Content content;
    friend bool operator==(const CacheEntry&, const CacheEntry&) = default;
  };

  // One folder's cache, by relative path (a prompt's id). Only text,
  // too-large and not-UTF-8 outcomes are kept; links, placeholders and read
  // failures are looked at again by the next scan.
  using Cache = std::unordered_map<std::string, CacheEntry>;

  // What readFile gives.
  struct ReadOutcome {
    enum class Kind : std::uint8_t { bytes, unreadable, unsafe, tooLarge };
    Kind kind = Kind::unreadable;
    // The file's bytes, for `bytes`.
    std::string bytes;

    static ReadOutcome ofBytes(std::string bytes) { return {Kind::bytes, std::move(bytes)}; }
    static ReadOutcome unreadable() { return {Kind::unreadable, {}}; }
    static ReadOutcome unsafe() { return {Kind::unsafe, {}}; }
    static ReadOutcome tooLarge() { return {Kind::tooLarge, {}}; }
    friend bool operator==(const ReadOutcome&, const ReadOutcome&) = default;
  };

  // Opens the folder at `path` (itself may be a symbolic link; nothing below
  // it is followed). Fails with the system error; a path holding NUL fails
  // with EINVAL before any call. Reads go through `coordination`; prompts
  // are sorted for `sortLocale`.
  static std::expected<PromptFolder, PromptFolderError> open(
      std::string path, FileCoordination& coordination = FileCoordination::passThrough(),
      Locale sortLocale = Locale::current());

  PromptFolder(PromptFolder&&) noexcept = default;
  PromptFolder& operator=(PromptFolder&&) noexcept = default;

  const std::string& path() const { return path_; }

  // Scans the folder. On success `cache` holds exactly the entries of the
  // files read or reused by this scan; on failure it is unchanged. Fails
  // only when the folder itself cannot be listed: notDownloaded for a cloud
  // placeholder, otherwise the system error. Problems below the folder
  // become skipped entries. Downloads of placeholders are off for the
  // calling thread while it runs.
  std::expected<PromptScan, PromptFolderError> scan(Cache& cache);

  // Reads one file below the folder by a relative path ("notes/SKILL.md"),
  // walking it one folder at a time without following links. Bytes only for
  // a regular, singly linked, downloaded file of at most 262144 bytes; a
  // hard-linked file or anything but a regular file is `unsafe`; an empty,
  // "." or ".." component, a NUL, a link on the way and every other failure
  // is `unreadable`. Never fails otherwise.
  ReadOutcome readFile(std::string_view relativePath);

 private:
  PromptFolder(std::string path, UniqueFd fd, FileCoordination& coordination, Locale sortLocale)
      : path_(std::move(path)), fd_(std::move(fd)), coordination_(&coordination), sortLocale_(std::move(sortLocale)) {}

  std::string path_;
  UniqueFd fd_;
  FileCoordination* coordination_;
  Locale sortLocale_;
};

}  // namespace wf
