#include "bench/support/sample_notebook.h"

#include <string_view>

#include "platform/base/date_format.h"

namespace wf::bench {

std::string filler(std::uint64_t& seed, std::size_t length) {
  static constexpr std::string_view words[] = {"notebook", "quote",  "selection", "research", "the",   "of",
                                               "page",     "source", "café",      "idea",     "later", "and"};
  std::string text;
  while (text.size() < length) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    if (!text.empty()) text.push_back(' ');
    text += words[(seed >> 33) % std::size(words)];
  }
  return text;
}

NotebookDays makeNotebook(std::size_t count, const TimeZone& zone) {
  std::uint64_t seed = count;
  NotebookDays days;
  const Date start{700000000.0};
  for (std::size_t i = 0; i < count; ++i) {
    NotebookEntry entry;
    entry.id = Uuid::random();
    entry.text = filler(seed, 80 + (seed >> 40) % 400);
    if (i % 3 == 0) entry.userComment = filler(seed, 40);
    entry.timestamp = start.adding(static_cast<double>(i / 20) * 86400.0 + static_cast<double>(i % 20) * 60.0);
    entry.isHighlighted = i % 7 == 0;
    if (i % 4 != 0) {
      entry.source = NoteSource{"Safari", "com.apple.Safari", "https://example.org/articles/" + std::to_string(i)};
    }
    days[formatDate(entry.timestamp, "yyyy-MM-dd", zone)].push_back(std::move(entry));
  }
  return days;
}

NotebookDays makeNotebookOfLongNotes(std::size_t count, std::size_t textBytes, const TimeZone& zone) {
  std::uint64_t seed = count * 31 + textBytes;
  NotebookDays days;
  const Date start{700000000.0};
  for (std::size_t i = 0; i < count; ++i) {
    NotebookEntry entry;
    entry.id = Uuid::random();
    entry.text = filler(seed, textBytes);
    entry.timestamp = start.adding(static_cast<double>(i / 20) * 86400.0 + static_cast<double>(i % 20) * 60.0);
    entry.source = NoteSource{"Firefox", "org.mozilla.firefox", "https://example.org/long/" + std::to_string(i)};
    days[formatDate(entry.timestamp, "yyyy-MM-dd", zone)].push_back(std::move(entry));
  }
  return days;
}

}  // namespace wf::bench
