#pragma once
// The notebook file kept in pieces beside the entries, so that a save
// encodes only what changed and writes the file from what it already has:
// each entry's own encoding (NotebookEntry::encode) and each day's opening.
// Joined in order the pieces are exactly NotebookFile::encode of the days.
//
// A piece is always the store's encoding of its entry, never text as it
// was read: when a notebook is loaded, an entry whose bytes in the file are
// exactly its encoding keeps those bytes as its piece (a view into the file
// as read, held once), and any other (a member we do not know, a lower-case
// id, a null, white space) gets its own encoding.
//
// It mirrors the store's days entry by entry; the store makes each change
// here once the change is saved.
#include <cstddef>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_file.h"
#include "platform/base/json_fwd.h"

namespace wf {

class NotebookEncoding {
 public:
  // Where an entry's bytes lie in a file as read, day by day in the order of
  // the days' entries.
  struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  using Spans = std::map<std::string, std::vector<Span>>;

  // One change of the notebook, described before it is made.
  struct Change {
    enum class Kind { append, replace, remove };
    Kind kind = Kind::append;
    std::string day;
    // The entry's place in its day (replace, remove).
    std::size_t position = 0;
    // The entry's encoding (append, replace).
    std::string piece;
    // append: the day's opening, should the day be new.
    std::string opening;

    static Change append(std::string day, std::string piece);
    static Change replace(std::string day, std::size_t position, std::string piece);
    static Change remove(std::string day, std::size_t position);
  };

  NotebookEncoding() = default;

  // The pieces of `days`, which were just decoded from `file` with each
  // entry's bytes at `spans`. Fails only for an entry that cannot be
  // encoded.
  static std::expected<NotebookEncoding, EncodeError> adopt(const NotebookDays& days, std::string file,
                                                             const Spans& spans);
  // The pieces of `days`, each entry encoded.
  static std::expected<NotebookEncoding, EncodeError> of(const NotebookDays& days);

  // The file's content, in order, with `change` made (none: as it is). The
  // views last until the encoding or the change changes.
  std::vector<std::string_view> pieces(const Change* change = nullptr) const;
  // Takes the change in, as the store makes it in its days.
  void apply(Change change);

  // How many bytes of the file as read still serve as pieces (0 once none
  // does and it is let go).
  std::size_t retainedFileBytes() const { return file_.size(); }

 private:
  struct Piece {
    // Empty when the piece lies in the file as read.
    std::string own;
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  struct Day {
    std::string opening;
    std::vector<Piece> pieces;
  };

  std::string_view view(const Piece& piece) const {
    return piece.own.empty() ? std::string_view(file_).substr(piece.offset, piece.length) : piece.own;
  }
  void release(const Piece& piece);

  std::map<std::string, Day> days_;
  // The file as read, while pieces lie in it.
  std::string file_;
  std::size_t piecesInFile_ = 0;
};

}  // namespace wf
