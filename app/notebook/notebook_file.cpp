/*
 * Turns the bytes of a notebook file into days of entries and back, and sorts the ways in which
 * reading from disk can fail. One pass over the text drives a visitor: a day is announced, its
 * entries are read into records the visitor supplies, and each good one is handed over. Decoding
 * to a map is that same pass with a gatherer as the visitor. A fault in the JSON itself ends the
 * pass at once, while a wrong value is remembered and the walk goes on to the end.
 */
#include "app/notebook/notebook_file.h"

#include <cerrno>
#include <iterator>

#include "app/notebook/notebook_encoding.h"
#include "platform/base/files.h"
#include "platform/base/json_reader.h"
#include "platform/base/json_string.h"

namespace wf {

Decoded<void> NotebookFile::decode(std::string_view bytes, Visitor& visitor) {
  using Kind = JsonReader::Kind;
  JsonReader reader(bytes);
  auto top = reader.peek();
  if (!top) return std::unexpected(top.error());
  if (*top != Kind::object) {
    // The text must be JSON all through before its shape counts.
    if (auto skipped = reader.skipValue(); !skipped) return skipped;
    if (auto end = reader.finish(); !end) return end;
    return std::unexpected(JsonReader::mismatch(*top, "Dictionary"));
  }
  if (auto entered = reader.enterObject(); !entered) return entered;

  // The first failure of each day that still counts.
  std::map<std::string, DecodeError> failures;
  std::string key;
  NotebookEntry entry;
  for (;;) {
    auto next = reader.nextKey();
    if (!next) return std::unexpected(next.error());
    if (!*next) break;
    key.assign(**next);
    // A failure from an earlier member of this name no longer counts: {"d":[1],"d":[]} decodes,
    // with "d" empty.
    failures.erase(key);
    visitor.day(key);
    auto kind = reader.peek();
    if (!kind) return std::unexpected(kind.error());
    if (*kind != Kind::array) {
      if (auto skipped = reader.skipValue(); !skipped) return skipped;
      failures.emplace(key, JsonReader::mismatch(*kind, "Array").under(key));
      continue;
    }
    if (auto entered = reader.enterArray(); !entered) return entered;
    bool failed = false;
    for (std::size_t index = 0;; ++index) {
      auto more = reader.nextElement();
      if (!more) return std::unexpected(more.error());
      if (!*more) break;
      if (failed) {
        // The rest of a failed day must still be JSON.
        if (auto skipped = reader.skipValue(); !skipped) return skipped;
        continue;
      }
      auto start = reader.valueStart();
      if (!start) return std::unexpected(start.error());
      NotebookEntry& into = visitor.place(entry);
      auto read = NotebookEntry::read(reader, into);
      // Broken JSON leaves nothing to walk on from, so it ends the decoding here. An entry that is
      // sound JSON but breaks the rules falls through and fails its day alone.
      if (reader.failed()) return read;
      if (!read) {
        // The path is built from the inside out: first the place in the array, then the day around
        // it.
        failures.emplace(key, std::move(read).error().under(index).under(key));
        failed = true;
        continue;
      }
      // A view into the caller's bytes, from the entry's first byte to where the reader now
      // stands; it lasts as long as they do.
      visitor.entry(into, bytes.substr(*start, reader.position() - *start));
    }
  }
  if (auto end = reader.finish(); !end) return end;
  // The map sorts by key, so if "b" fails first in the file and "a" later, "a" is reported.
  if (!failures.empty()) return std::unexpected(std::move(failures.begin()->second));
  return {};
}

Decoded<NotebookDays> NotebookFile::decode(std::string_view bytes) {
  struct Collect final : Visitor {
    DayGatherer days;
    void day(const std::string& key) override { days.day(key); }
    // Passes over the scratch record: the entry is read where the gatherer will keep it, and
    // entry() has only to count it.
    NotebookEntry& place(NotebookEntry&) override { return days.place(); }
    void entry(NotebookEntry&, std::string_view) override { days.keep(); }
  } collect;
  if (auto decoded = decode(bytes, collect); !decoded) return std::unexpected(decoded.error());
  return collect.days.take();
}

void NotebookFile::DayGatherer::day(const std::string& key) {
  endDay();
  // Adding to a std::map does not move its other values, so this pointer holds while more days
  // come in.
  current_ = &days_[key];
  current_->clear();
}

NotebookEntry& NotebookFile::DayGatherer::place() {
  // Grows when every record is in use. Without a keep() in between, the same record is given
  // again, which is how a failed entry's place is reused.
  if (kept_ == gathered_.size()) gathered_.emplace_back();
  return gathered_[kept_];
}

void NotebookFile::DayGatherer::keep() { ++kept_; }

NotebookDays NotebookFile::DayGatherer::take() {
  endDay();
  current_ = nullptr;
  return std::move(days_);
}

void NotebookFile::DayGatherer::endDay() {
  if (!current_) return;
  // After a day of three entries and then one of two, gathered_ still has three records; stopping
  // at kept_ leaves the third, a leftover, out of the second day.
  const auto kept = gathered_.begin() + static_cast<std::ptrdiff_t>(kept_);
  current_->reserve(kept_);
  std::move(gathered_.begin(), kept, std::back_inserter(*current_));
  kept_ = 0;
}

std::string NotebookFile::dayOpening(std::string_view key) {
  std::string opening;
  appendJsonString(opening, key);
  opening += ":[";
  return opening;
}

std::expected<std::string, EncodeError> NotebookFile::encode(const NotebookDays& days) {
  // The layout is the pieces' own: a save that keeps pieces and a whole
  // encoding can never write two files.
  auto encoding = NotebookEncoding::of(days);
  if (!encoding) return std::unexpected(std::move(encoding).error());
  const NotebookEncoding::Pieces pieces = encoding->pieces({});
  std::size_t size = 0;
  // Adding up the sizes first lets the text grow in a single allocation.
  for (std::string_view piece : pieces.text) size += piece.size();
  std::string out;
  out.reserve(size);
  for (std::string_view piece : pieces.text) out += piece;
  return out;
}

std::expected<std::string, NotebookFile::ReadFailure> NotebookFile::readBytes(const std::string& path) {
  using Kind = ReadFailure::Kind;
  auto content = readFileCapped(path, sizeLimit);
  if (content) return std::move(*content);
  const auto& failure = content.error();
  // ENOTDIR: a folder on the way is a file, so no notebook can be there either.
  if (failure.kind == wf::ReadFailure::Kind::system && (failure.code == ENOENT || failure.code == ENOTDIR)) {
    return std::unexpected(ReadFailure{Kind::absent, failure.description()});
  }
  // The nested ReadFailure hides the platform's type of the same name, hence the wf:: here and
  // above.
  if (failure.kind == wf::ReadFailure::Kind::notRegular) {
    return std::unexpected(ReadFailure{Kind::damaged, failure.description()});
  }
  // Whatever is left, a file over sizeLimit included, says nothing about the content, so it must
  // not pass for damaged or absent.
  return std::unexpected(ReadFailure{Kind::unreadable, failure.description()});
}

std::expected<NotebookDays, NotebookFile::ReadFailure> NotebookFile::read(const std::string& path,
                                                                          std::string* bytes) {
  auto content = readBytes(path);
  if (!content) return std::unexpected(content.error());
  auto days = decode(*content);
  if (!days) return std::unexpected(ReadFailure{ReadFailure::Kind::damaged, days.error().description()});
  // Moved out last, since decoding reads from it; on failure the caller's string is left as it
  // was.
  if (bytes) *bytes = std::move(*content);
  return std::move(*days);
}

}  // namespace wf
