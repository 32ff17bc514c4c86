#include "app/notebook/notebook_encoding.h"

#include <functional>
#include <utility>

namespace wf {
NotebookEncoding::Change NotebookEncoding::Change::append(std::string day, std::string piece) {
  std::string opening = NotebookFile::dayOpening(day);
  return Change{Kind::append, std::move(day), 0, std::move(piece), std::move(opening)};
}

NotebookEncoding::Change NotebookEncoding::Change::replace(std::string day, std::size_t position, std::string piece) {
  return Change{Kind::replace, std::move(day), position, std::move(piece), {}};
}

NotebookEncoding::Change NotebookEncoding::Change::remove(std::string day, std::size_t position) {
  return Change{Kind::remove, std::move(day), position, {}, {}};
}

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
      day.pieces.push_back(Piece{piece, 0, 0, 0});
    }
  }
  return encoding;
}

std::expected<NotebookEncoding, EncodeError> NotebookEncoding::of(const NotebookDays& days) {
  return adopt(days, {}, {});
}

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

std::vector<std::string_view> NotebookEncoding::pieces(std::string_view file, const Change* change) const {
  using Kind = Change::Kind;
  std::vector<std::string_view> out;
  std::size_t count = 0;
  for (const auto& [key, day] : days_) count += day.pieces.size();
  out.reserve(2 * count + 3 * days_.size() + 8);

  // A day that the change adds comes in its place among the others.
  const bool newDay = change && change->kind == Kind::append && !days_.contains(change->day);
  bool firstDay = true;
  auto openDay = [&](std::string_view opening) {
    if (!firstDay) out.emplace_back(",");
    firstDay = false;
    out.push_back(opening);
  };
  auto writeNewDay = [&] {
    openDay(change->opening);
    out.emplace_back(change->piece);
    out.emplace_back("]");
  };

  out.emplace_back("{");
  bool newDayWritten = !newDay;
  for (const auto& [key, day] : days_) {
    if (!newDayWritten && change->day < key) {
      writeNewDay();
      newDayWritten = true;
    }
    const bool changed = change && change->day == key;
    // The last entry of a day goes with its day.
    if (changed && change->kind == Kind::remove && day.pieces.size() == 1) continue;
    openDay(day.opening);
    bool firstEntry = true;
    auto add = [&](std::string_view piece) {
      if (!firstEntry) out.emplace_back(",");
      firstEntry = false;
      out.push_back(piece);
    };
    for (std::size_t i = 0; i < day.pieces.size(); ++i) {
      if (changed && i == change->position && change->kind != Kind::append) {
        if (change->kind == Kind::replace) add(change->piece);
        continue;
      }
      add(view(day.pieces[i], file));
    }
    if (changed && change->kind == Kind::append) add(change->piece);
    out.emplace_back("]");
  }
  if (!newDayWritten) writeNewDay();
  out.emplace_back("}");
  return out;
}

void NotebookEncoding::apply(Change change) {
  using Kind = Change::Kind;
  switch (change.kind) {
    case Kind::append: {
      auto [day, added] = days_.try_emplace(change.day);
      if (added) day->second.opening = std::move(change.opening);
      day->second.pieces.push_back(Piece{std::move(change.piece), 0, 0, 0});
      break;
    }
    case Kind::replace:
      days_.at(change.day).pieces.at(change.position) = Piece{std::move(change.piece), 0, 0, 0};
      break;
    case Kind::remove: {
      auto day = days_.find(change.day);
      auto& pieces = day->second.pieces;
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(change.position));
      if (pieces.empty()) days_.erase(day);
      break;
    }
  }
  placeInFile();
}

// The places follow the layout of pieces(): "{", the days apart by ",",
// each its opening, its pieces apart by "," and "]", then "}".
void NotebookEncoding::placeInFile() {
  std::size_t at = 1;
  bool firstDay = true;
  piecesInFile_ = 0;
  for (auto& [key, day] : days_) {
    if (!firstDay) ++at;
    firstDay = false;
    at += day.opening.size();
    bool firstEntry = true;
    for (Piece& piece : day.pieces) {
      if (!firstEntry) ++at;
      firstEntry = false;
      if (!piece.own.empty()) {
        piece.length = piece.own.size();
        piece.digest = digestOf(piece.own);
        std::string().swap(piece.own);
      }
      piece.offset = at;
      at += piece.length;
      ++piecesInFile_;
    }
    ++at;
  }
}

}  // namespace wf
