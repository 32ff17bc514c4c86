// Caret's message after a save (or a secondary copy): from the selection,
// already in memory as the clipboard gave it, to the message's text, for a
// selection of 40 characters and for one of 50 MB (a log or a spreadsheet
// selected whole, the spreadsheet's first half empty rows). Each iteration
// makes the message from scratch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/caret/caret_feedback.h"
#include "platform/base/text.h"

namespace wf {
namespace {

// Lines of a log, with the white space and line breaks a message collapses.
std::string selection(std::size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i)
    text += "2025-06-10 09:0" + std::to_string(i % 10) + "\tGET /api/items/" + std::to_string(i) + "  200  4 ms\n";
  text.resize(bytes);
  return text;
}

bool smoke() { return std::getenv("WF_BENCH_SMOKE") != nullptr; }

void BM_SavedSelectionMessage(benchmark::State& state) {
  const std::string selected = selection(static_cast<std::size_t>(state.range(0)));
  // The running program has long loaded ICU's character rules.
  benchmark::DoNotOptimize(graphemeCount("e\u0301"));
  for (auto _ : state) {
    CaretFeedbackMessage message = caretFeedbackMessage(CaretFeedback::saved(selected));
    benchmark::DoNotOptimize(message);
  }
}

BENCHMARK(BM_SavedSelectionMessage)
    ->Arg(40)
    ->Arg(smoke() ? 1'000'000 : 50'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(smoke() ? 1 : 20);

// A spreadsheet range selected whole whose first rows are empty cells: nine
// tabs and a line break a row, then the rows that hold something.
void BM_SavedBlankRowsMessage(benchmark::State& state) {
  std::string selected;
  const auto bytes = static_cast<std::size_t>(state.range(0));
  while (selected.size() < bytes / 2) selected += "\t\t\t\t\t\t\t\t\t\n";
  while (selected.size() < bytes) selected += "North\t12\t14\t9\t11\t\t\t\t\t\n";
  benchmark::DoNotOptimize(graphemeCount("e\u0301"));
  for (auto _ : state) {
    CaretFeedbackMessage message = caretFeedbackMessage(CaretFeedback::saved(selected));
    benchmark::DoNotOptimize(message);
  }
}

BENCHMARK(BM_SavedBlankRowsMessage)
    ->Arg(smoke() ? 1'000'000 : 50'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(smoke() ? 1 : 20);

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
