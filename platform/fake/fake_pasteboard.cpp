#include "platform/fake/fake_pasteboard.h"

namespace wf {

std::optional<std::string> FakePasteboard::data(std::string_view type) const {
  for (const auto& item : items_)
    for (const auto& r : item.representations)
      if (r.type == type) return r.data;
  return std::nullopt;
}

void FakePasteboard::ownWrite() {
  ours_ = true;
  ++ownWrites_;
  bump();
}

void FakePasteboard::clearContents() {
  items_.clear();
  ownWrite();
}

void FakePasteboard::setData(std::string_view type, std::string data) {
  if (items_.empty()) items_.emplace_back();
  items_.front().setData(type, std::move(data));
  ownWrite();
}

void FakePasteboard::writeItems(const std::vector<PasteboardItem>& items) {
  for (const auto& item : items) {
    PasteboardItem copy;
    for (const auto& r : item.representations)
      if (r.data) copy.representations.push_back(r);
    if (!copy.representations.empty()) items_.push_back(std::move(copy));
  }
  ownWrite();
}

void FakePasteboard::simulateOtherAppWrite(std::vector<PasteboardItem> items, Answers answers) {
  items_ = std::move(items);
  ours_ = false;
  answers_ = answers;
  bump();
}

void FakePasteboard::simulateOtherAppCopy(std::string_view text, Answers answers) {
  simulateOtherAppWrite({PasteboardItem::of(PasteboardType::string, std::string(text))}, answers);
}

bool FakePasteboard::ask(double seconds, const PasteboardReads& reads) const {
  ++requestsToOthers_;
  const bool answered = seconds <= reads.remaining();
  const double waited = answered ? seconds : reads.remaining();
  waitedSeconds_ += waited;
  if (scheduler_) scheduler_->block(waited);
  if (answered)
    reads.spend(waited);
  else
    reads.timeOut();
  return answered;
}

PasteboardContents FakePasteboard::readItems(Holder holder, const PasteboardReads& reads) const {
  if (holder == Holder::ourselves) return {.items = items_, .whole = true};
  if (!ask(answers_.listing, reads)) return {.items = {}, .whole = false};
  PasteboardContents contents;
  for (const auto& item : items_) {
    PasteboardItem copy;
    for (const auto& r : item.representations) {
      if (!ask(answers_.eachType, reads)) {
        // The first type that did not come in time ends the read.
        contents.whole = false;
        if (!copy.representations.empty()) contents.items.push_back(std::move(copy));
        return contents;
      }
      copy.representations.push_back(r);
    }
    contents.items.push_back(std::move(copy));
  }
  return contents;
}

std::optional<std::string> FakePasteboard::readData(Holder holder, std::string_view type,
                                                    const PasteboardReads& reads) const {
  if (holder == Holder::ourselves) return data(type);
  if (!ask(answers_.listing, reads)) return std::nullopt;
  for (const auto& item : items_)
    for (const auto& r : item.representations)
      if (r.type == type) return ask(answers_.eachType, reads) ? r.data : std::nullopt;
  return std::nullopt;
}

std::optional<std::string> FakePasteboard::readString(Holder holder, const PasteboardReads& reads) const {
  return readData(holder, PasteboardType::string, reads);
}

}  // namespace wf
