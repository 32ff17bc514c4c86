/*
 * Keeps the notebook's encoded form as one piece per entry, so a single change can be written
 * without encoding the other entries again. A piece either owns its bytes or, with `own` empty,
 * names a range of the file by offset, length and digest. For a change, pieces() lays out the
 * whole new file as a run of views, and apply() with the same change then points every piece at
 * its place in that file.
 */
#include "app/notebook/notebook_encoding.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace wf {
NotebookEncoding::Change NotebookEncoding::Change::append(std::string day, std::size_t position, std::string piece) {
  // Made before `day` is moved from on the next line.
  std::string opening = NotebookFile::dayOpening(day);
  return Change{{Kind::added, std::move(day), position}, std::move(piece), std::move(opening)};
}

NotebookEncoding::Change NotebookEncoding::Change::replace(std::string day, std::size_t position, std::string piece) {
  return Change{{Kind::changed, std::move(day), position}, std::move(piece), {}};
}

NotebookEncoding::Change NotebookEncoding::Change::remove(std::string day, std::size_t position) {
  return Change{{Kind::removed, std::move(day), position}, {}, {}};
}

// std::hash promises equal results only within one run of the program, so digests must not be
// stored.
std::size_t NotebookEncoding::digestOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

std::expected<NotebookEncoding, EncodeError> NotebookEncoding::adopt(const NotebookDays& days, std::string_view bytes,
                                                                    const Spans& spans) {
  NotebookEncoding encoding;
  std::string piece;
  for (const auto& [key, entries] : days) {
    Day& day = encoding.days_[key];
    day.opening = NotebookFile::dayOpening(key);
    day.pieces.reserve(entries.size());
    auto found = spans.find(key);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      piece.clear();
      if (auto encoded = entries[i].encode(piece); !encoded) {
        EncodeError error = encoded.error();
        error.codingPath = key + "[" + std::to_string(i) + "]." + error.codingPath;
        return std::unexpected(std::move(error));
      }
      // The bytes as read serve only where they are the encoding itself.
      if (found != spans.end() && i < found->second.size()) {
        const Span& span = found->second[i];
        if (span.offset + span.length <= bytes.size() && bytes.substr(span.offset, span.length) == piece) {
          day.pieces.push_back(Piece{{}, span.offset, span.length, digestOf(piece)});
          ++encoding.piecesInFile_;
          continue;
        }
      }
      // Copied, not moved, since `piece` is the buffer for the next entry too.
      day.pieces.push_back(Piece{piece, 0, 0, 0});
    }
  }
  return encoding;
}

std::expected<NotebookEncoding, EncodeError> NotebookEncoding::of(const NotebookDays& days) {
  return adopt(days, {}, {});
}

// With no piece in the file, any file will do, even an empty one. Length is compared with what
// remains after the offset, so no sum can overflow.
bool NotebookEncoding::isHeldBy(std::string_view file) const {
  if (piecesInFile_ == 0) return true;
  for (const auto& [key, day] : days_)
    for (const Piece& piece : day.pieces)
      if (piece.own.empty() &&
          (piece.offset > file.size() || piece.length > file.size() - piece.offset ||
           digestOf(file.substr(piece.offset, piece.length)) != piece.digest))
        return false;
  return true;
}

// The result views `file`, `*change` and the stored openings, so all three must stay unchanged
// while its text is used.
NotebookEncoding::Pieces NotebookEncoding::pieces(std::string_view file, const Change* change) const {
  using Kind = Change::Kind;
  Pieces out;
  std::size_t count = 0;
  for (const auto& [key, day] : days_) count += day.pieces.size();
  // Two texts per entry (comma, piece), three per day (comma, opening, bracket), and room for the
  // braces and a new day.
  out.text.reserve(2 * count + 3 * days_.size() + 8);
  out.entryStarts.reserve(count + 1);
  // The byte offset in the new file: after "{" and a 14-byte opening the first entry starts at 15;
  // if it has 100 bytes, the next starts at 116, past the comma.
  std::size_t at = 0;
  auto put = [&](std::string_view text) {
    out.text.push_back(text);
    at += text.size();
  };

  // A day that the change adds comes in its place among the others.
  const bool newDay = change && change->kind == Kind::added && !days_.contains(change->day);
  bool firstDay = true;
  bool firstEntry = true;
  auto openDay = [&](std::string_view opening) {
    if (!firstDay) put(",");
    firstDay = false;
    firstEntry = true;
    put(opening);
  };
  auto putEntry = [&](std::string_view piece) {
    if (!firstEntry) put(",");
    firstEntry = false;
    out.entryStarts.push_back(at);
    put(piece);
  };
  auto writeNewDay = [&] {
    openDay(change->opening);
    putEntry(change->piece);
    put("]");
  };

  put("{");
  bool newDayWritten = !newDay;
  for (const auto& [key, day] : days_) {
    if (!newDayWritten && change->day < key) {
      writeNewDay();
      newDayWritten = true;
    }
    const bool changed = change && change->day == key;
    // The last entry of a day goes with its day.
    if (changed && change->kind == Kind::removed && day.pieces.size() == 1) continue;
    openDay(day.opening);
    for (std::size_t i = 0; i < day.pieces.size(); ++i) {
      // A removed entry writes no comma either, as putEntry puts commas in front.
      if (changed && i == change->position && change->kind != Kind::added) {
        if (change->kind == Kind::changed) putEntry(change->piece);
        continue;
      }
      putEntry(view(day.pieces[i], file));
    }
    if (changed && change->kind == Kind::added) putEntry(change->piece);
    put("]");
  }
  // The new day sorts after all others, or is the first.
  if (!newDayWritten) writeNewDay();
  put("}");
  return out;
}

// Reads only the entry starts of `written`, because its texts may view storage that is moved or
// freed here.
void NotebookEncoding::apply(Change change, const Pieces& written) {
  followChange(
      days_, change, [&] { return Piece{std::move(change.piece)}; }, [](Day& day) -> auto& { return day.pieces; });
  if (change.kind == Change::Kind::added) {
    Day& day = days_.at(change.day);
    if (day.opening.empty()) day.opening = std::move(change.opening);
  }
  // Every piece now lies in the file written, where its pieces put it.
  std::size_t entry = 0;
  for (auto& [key, day] : days_) {
    for (Piece& piece : day.pieces) {
      if (!piece.own.empty()) {
        piece.length = piece.own.size();
        piece.digest = digestOf(piece.own);
        // Frees the memory, which clear() would keep.
        std::string().swap(piece.own);
      }
      piece.offset = written.entryStarts.at(entry++);
    }
  }
  // Too few starts already throw in at(); this catches too many.
  if (entry != written.entryStarts.size())
    throw std::logic_error("NotebookEncoding::apply: the pieces written are not those of the change");
  piecesInFile_ = entry;
}

}  // namespace wf
