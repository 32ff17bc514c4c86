#include "platform/pasteboard.h"

namespace wf {

template <class Result, class Read>
Result Pasteboard::bounded(const PasteboardReads& reads, Result nothing, const Read& read) const {
  const Holder now = holder();
  if (now == Holder::ourselves) return read(now);
  // The holder as the change count knows it: a new copy, even by the same
  // program, may find it answering again.
  const std::int64_t holding = changeCount();
  if (reads.spent() || silentHolder_ == holding) return nothing;
  Result result = read(now);
  // Nothing was spent before this read, so a time-out is its own.
  if (reads.timedOut()) silentHolder_ = holding;
  return result;
}

PasteboardContents Pasteboard::items(const PasteboardReads& reads) const {
  return bounded(reads, PasteboardContents{.items = {}, .whole = false},
                 [&](Holder holder) { return readItems(holder, reads); });
}

std::optional<std::string> Pasteboard::data(std::string_view type, const PasteboardReads& reads) const {
  return bounded(reads, std::optional<std::string>(),
                 [&](Holder holder) { return readData(holder, type, reads); });
}

std::optional<std::string> Pasteboard::string(const PasteboardReads& reads) const {
  return bounded(reads, std::optional<std::string>(), [&](Holder holder) { return readString(holder, reads); });
}

}  // namespace wf
