#include "widget/load_notebook_entries.h"

#include <algorithm>
#include <map>

#include "app/notebook/notebook_file.h"

namespace wf {
namespace {

// The entries of each day that may be shown: the `count` newest of the
// day, already cut to what the widget can show. Every entry of the file is
// still read and checked; only these are kept.
class NewestPerDay final : public NotebookFile::Visitor {
 public:
  explicit NewestPerDay(std::size_t count) : count_(count) {}

  void day(const std::string& key) override {
    // A day given again counts from its last member only.
    current_ = &days_[key];
    current_->clear();
  }

  void entry(NotebookEntry& entry, std::string_view) override {
    if (count_ == 0) return;
    std::vector<WidgetNotebookEntry>& kept = *current_;
    // Newest first; of equal times, the one read first stays first.
    auto place = std::upper_bound(kept.begin(), kept.end(), entry.timestamp,
                                  [](Date time, const WidgetNotebookEntry& e) { return time > e.timestamp; });
    if (place == kept.end() && kept.size() >= count_) return;
    const auto at = place - kept.begin();
    // The record that drops out (or a new one) takes the entry's place, its
    // storage reused; the decoder's entry is left as it is for the next.
    if (kept.size() < count_) kept.emplace_back();
    std::rotate(kept.begin() + at, kept.end() - 1, kept.end());
    kept[static_cast<std::size_t>(at)].assign(entry);
  }

  // The days in key order, each newest first.
  std::vector<WidgetNotebookEntry> take() {
    std::vector<WidgetNotebookEntry> all;
    for (auto& [key, entries] : days_)
      for (auto& entry : entries) all.push_back(std::move(entry));
    return all;
  }

 private:
  std::size_t count_;
  std::map<std::string, std::vector<WidgetNotebookEntry>> days_;
  std::vector<WidgetNotebookEntry>* current_ = nullptr;
};

}  // namespace

std::vector<WidgetNotebookEntry> loadNotebookEntries(std::optional<std::string_view> data, std::size_t count) {
  if (!data) return {};
  NewestPerDay newest(count);
  if (!NotebookFile::decode(*data, newest)) return {};

  // The days one after the other (no particular order), then newest first;
  // equal times keep that order.
  std::vector<WidgetNotebookEntry> kept = newest.take();
  std::ranges::stable_sort(kept, [](const WidgetNotebookEntry& a, const WidgetNotebookEntry& b) {
    return a.timestamp > b.timestamp;
  });
  if (kept.size() > count) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(count), kept.end());
  // After the cut: highlighting reorders the newest entries only and never
  // brings an older one in.
  std::ranges::stable_partition(kept, &WidgetNotebookEntry::isHighlighted);
  return kept;
}

}  // namespace wf
