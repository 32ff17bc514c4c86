#pragma once
// The folder of meeting notes the user chose, for one operation: listing
// the notes that belong to meetings, or finding a meeting's note and
// creating it when there is none.
//
// Every file operation is relative to one directory descriptor of the
// folder and never follows a symbolic link at the last component: the
// folder itself must not be a link, linked notes are not read and linked
// sub-folders are not entered. Notes are opened non-blocking and read only
// when they are regular files with one link, so a FIFO or device named like
// a note cannot stall a listing. Nothing here changes, moves or removes a
// file that exists; a new note is written whole under a temporary name and
// then renamed to a name that is free, never over another file.
//
// Runs on background queues; holds no state beyond the descriptor.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/meetings/meeting_note_ref.h"
#include "platform/base/error.h"
#include "platform/base/files.h"

namespace wf {

class MeetingNoteError {
 public:
  enum class Kind { namesTaken, system, unsafeFolder };

  static MeetingNoteError namesTaken(std::string baseName) {
    return MeetingNoteError(Kind::namesTaken, std::move(baseName), 0);
  }
  static MeetingNoteError system(int code) { return MeetingNoteError(Kind::system, {}, code); }
  static MeetingNoteError unsafeFolder() { return MeetingNoteError(Kind::unsafeFolder, {}, 0); }

  Kind kind() const { return kind_; }
  // For namesTaken.
  const std::string& baseName() const { return baseName_; }
  // For system: the errno value.
  int code() const { return code_; }

  // The text for people.
  std::string description() const;

  friend bool operator==(const MeetingNoteError&, const MeetingNoteError&) = default;

 private:
  MeetingNoteError(Kind kind, std::string baseName, int code)
      : kind_(kind), baseName_(std::move(baseName)), code_(code) {}
  Kind kind_;
  std::string baseName_;
  int code_;
};

class MeetingNoteFolder {
 public:
  // What opening a meeting's note did.
  struct Outcome {
    enum class Kind { opened, created };
    Kind kind;
    // The note's path.
    std::string url;

    static Outcome opened(std::string url) { return {Kind::opened, std::move(url)}; }
    static Outcome created(std::string url) { return {Kind::created, std::move(url)}; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  // The depth both callers list with: notes down to four levels of
  // sub-folders below the chosen folder.
  static constexpr int listingDepth = 4;
  // The most suffixes tried: "name.md", "name (2).md" ... "name (9).md".
  static constexpr int highestSuffix = 9;
  // Enough for a note's front matter and heading.
  static constexpr std::size_t noteReadLimit = 65536;

  // Opens the folder at `path` without following a link. A link or a
  // non-folder fails with unsafeFolder, anything else with system(errno).
  static std::expected<MeetingNoteFolder, MeetingNoteError> open(std::string path);

  MeetingNoteFolder(MeetingNoteFolder&&) = default;
  MeetingNoteFolder& operator=(MeetingNoteFolder&&) = default;

  const std::string& path() const { return path_; }

  // Every note of the folder and of its sub-folders down to `depth` levels
  // whose front matter has a non-empty meeting_uid and date: files in name
  // order first, then the sub-folders depth first in name order. Names
  // beginning with "." are skipped. A note or sub-folder that cannot be read
  // is skipped silently; only failing to list a folder fails.
  std::expected<std::vector<MeetingNoteRef>, MeetingNoteError> listMeetingNotes(int depth) const;

  // The meeting's existing note (matchMeetingNote over a listing of depth
  // 4, which also takes a note under the title's former name), or
  // `content` written as a new note named after `baseName`.
  std::expected<Outcome, MeetingNoteError> openOrCreateNote(
      std::string_view uid, std::string_view date, std::string_view start, std::string_view title,
      std::string_view baseName, std::string_view content,
      std::optional<std::string_view> formerBaseName = std::nullopt) const;

  // Writes `content` under a temporary name, flushes it to storage, then
  // renames it without replacing to "<base>.md", else "<base> (2).md" up to
  // "<base> (9).md"; fails with namesTaken when all nine exist. On every
  // failure the temporary file is removed.
  std::expected<std::string, MeetingNoteError> createNoteFile(std::string_view baseName,
                                                              std::string_view content) const;

  // The "obsidian://open?vault=...&file=..." address of a note inside an
  // Obsidian vault (a folder above the note, the root excluded, holding a
  // ".obsidian" folder); none outside any vault.
  static std::optional<std::string> obsidianOpenURL(std::string_view notePath);

 private:
  MeetingNoteFolder(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}
  std::expected<void, MeetingNoteError> listFolder(int folderFd, const std::string& folderPath, int depth,
                                                   std::vector<MeetingNoteRef>& refs) const;

  std::string path_;
  UniqueFd fd_;
};

}  // namespace wf
