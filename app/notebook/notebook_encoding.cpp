#include "app/notebook/notebook_encoding.h"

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

std::expected<NotebookEncoding, EncodeError> NotebookEncoding::adopt(const NotebookDays& days, std::string file,
                                                                    const Spans& spans) {
  NotebookEncoding encoding;
  encoding.file_ = std::move(file);
  const std::string_view bytes = encoding.file_;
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
          day.pieces.push_back(Piece{{}, span.offset, span.length});
          ++encoding.piecesInFile_;
          continue;
        }
      }
      day.pieces.push_back(Piece{piece, 0, 0});
    }
  }
  if (encoding.piecesInFile_ == 0) std::string().swap(encoding.file_);
  return encoding;
}

std::expected<NotebookEncoding, EncodeError> NotebookEncoding::of(const NotebookDays& days) {
  return adopt(days, {}, {});
}

std::vector<std::string_view> NotebookEncoding::pieces(const Change* change) const {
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
      add(view(day.pieces[i]));
    }
    if (changed && change->kind == Kind::append) add(change->piece);
    out.emplace_back("]");
  }
  if (!newDayWritten) writeNewDay();
  out.emplace_back("}");
  return out;
}

void NotebookEncoding::release(const Piece& piece) {
  if (!piece.own.empty()) return;
  // Once nothing lies in the file as read, it is let go.
  if (--piecesInFile_ == 0) std::string().swap(file_);
}

void NotebookEncoding::apply(Change change) {
  using Kind = Change::Kind;
  switch (change.kind) {
    case Kind::append: {
      auto [day, added] = days_.try_emplace(change.day);
      if (added) day->second.opening = std::move(change.opening);
      day->second.pieces.push_back(Piece{std::move(change.piece), 0, 0});
      return;
    }
    case Kind::replace: {
      Piece& piece = days_.at(change.day).pieces.at(change.position);
      release(piece);
      piece = Piece{std::move(change.piece), 0, 0};
      return;
    }
    case Kind::remove: {
      auto day = days_.find(change.day);
      auto& pieces = day->second.pieces;
      release(pieces.at(change.position));
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(change.position));
      if (pieces.empty()) days_.erase(day);
      return;
    }
  }
}

}  // namespace wf
