#pragma once
// The notebook file kept in pieces beside the entries, so that a save
// encodes only what changed and writes the file from what it already has:
// each entry's own encoding (NotebookEntry::encode) and each day's opening.
// Joined in order the pieces are the notebook file (NotebookFile::encode is
// that join).
//
// A piece is always the store's encoding of its entry, never text as it
// was read: when pieces are taken from a file the notebook was read from, an
// entry whose bytes in the file are exactly its encoding has its piece there, and any other (a member we
// do not know, a lower-case id, a null, white space) gets its own encoding.
// Once a change is saved, every piece lies in the file just written.
//
// A piece in the file is known by its place and a digest of its bytes, not
// held in memory: a save reads the file again (the page cache has it) and
// takes a piece from it only where its bytes are still those bytes, so a
// file changed behind the store's back is never copied from.
//
// It mirrors the store's days entry by entry; the store makes each change
// here once the change is saved.
#include <cstddef>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/notebook/notebook_change.h"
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

  // One change of the notebook, described before it is made, with what it
  // writes.
  struct Change : NotebookChange {
    // The entry's encoding (added, changed).
    std::string piece;
    // added: the day's opening, should the day be new.
    std::string opening;

    // At the end of `day`, which is `position`.
    static Change append(std::string day, std::size_t position, std::string piece);
    static Change replace(std::string day, std::size_t position, std::string piece);
    static Change remove(std::string day, std::size_t position);
  };

  // The file's content, piece after piece, and where each entry's piece
  // begins in it (entry after entry in the notebook's order).
  struct Pieces {
    std::vector<std::string_view> text;
    std::vector<std::size_t> entryStarts;
  };

  NotebookEncoding() = default;

  // The pieces of `days`, which were just decoded from `file` with each
  // entry's bytes at `spans`; no byte of `file` is kept. Fails only for an
  // entry that cannot be encoded.
  [[nodiscard]] static std::expected<NotebookEncoding, EncodeError> adopt(const NotebookDays& days,
                                                                          std::string_view file, const Spans& spans);
  // The pieces of `days`, each entry encoded.
  [[nodiscard]] static std::expected<NotebookEncoding, EncodeError> of(const NotebookDays& days);

  // How many pieces lie in the notebook file (none: `file` below is not
  // needed).
  std::size_t piecesInFile() const { return piecesInFile_; }
  // Whether `file`, the notebook file's content now, still holds every piece
  // that lies in it, in its place and with its bytes.
  bool isHeldBy(std::string_view file) const;

  // The file's content with `change` made (none: as it is); `file` is the
  // notebook file's content, which isHeldBy accepted. This is the one place
  // that lays the file out: "{", the days apart by ",", each its opening,
  // its entries apart by "," and "]", then "}". The views last until the
  // encoding, the change or `file` changes.
  Pieces pieces(std::string_view file, const Change* change = nullptr) const;
  // Takes the change in, as the store makes it in its days, once `written`,
  // which pieces() gave with it, is in the file: from then on every piece
  // lies in that file where `written` put it (only its entries' starts are
  // read, so its views may be gone).
  void apply(Change change, const Pieces& written);

 private:
  struct Piece {
    // Empty when the piece lies in the notebook file.
    std::string own;
    std::size_t offset = 0;
    std::size_t length = 0;
    // Of the bytes in the file.
    std::size_t digest = 0;
  };
  struct Day {
    std::string opening;
    std::vector<Piece> pieces;
  };

  static std::size_t digestOf(std::string_view bytes);
  std::string_view view(const Piece& piece, std::string_view file) const {
    return piece.own.empty() ? file.substr(piece.offset, piece.length) : std::string_view(piece.own);
  }

  std::map<std::string, Day> days_;
  std::size_t piecesInFile_ = 0;
};

}  // namespace wf
