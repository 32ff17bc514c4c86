// The picker over 1,000 and 10,000 rows: one keystroke in its search field
// until the list shows the filtered rows with the first one selected.
// Offscreen, in the size of a group's picker. And the prompt picker painted
// with an ordinary description and with one of 256 KB.
#include <benchmark/benchmark.h>

#include <QPixmap>

#include "app/picker/ui/picker_window.h"
#include "bench/support/sample_notebook.h"

namespace wf {
namespace {

std::vector<PickerItem> rows(std::size_t count) {
  std::uint64_t seed = count;
  std::vector<PickerItem> items;
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = bench::filler(seed, 40 + (seed >> 40) % 120);
    items.push_back({Uuid::random(), "Snippet " + std::to_string(i) + " " + bench::filler(seed, 12),
                     text.substr(0, 60), PickerAction::insertText(text), std::nullopt});
  }
  return items;
}

void BM_PickerKeystroke(benchmark::State& state) {
  PickerWindow picker({.items = rows(static_cast<std::size_t>(state.range(0))), .showsPreview = false,
                       .onSelect = {}, .onCancel = {}});
  const PanelSize size = PickerView::groupPickerSize(picker.items().size());
  picker.resize(int(size.width), int(size.height));
  picker.show();
  // Typing on: "re" lists about half the rows, "res" fewer; each keystroke
  // alternates between the two.
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    picker.searchField().setText(narrow ? QStringLiteral("res") : QStringLiteral("re"));
    benchmark::DoNotOptimize(picker.grab());
  }
}

BENCHMARK(BM_PickerKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The prompt picker painted whole, its first row a prompt whose front matter
// gives a description of the argument's bytes: an ordinary one, and one of
// 256 KB.
void BM_PromptPickerPaint(benchmark::State& state) {
  std::string description;
  while (description.size() < static_cast<std::size_t>(state.range(0)))
    description += "Reviews a change for naming, tests and error paths. ";
  description.resize(static_cast<std::size_t>(state.range(0)));
  std::vector<PickerItem> items;
  items.push_back({Uuid::random(), "Review", description, PickerAction::insertPrompt("Review:\n{{selection}}"),
                   std::nullopt});
  std::uint64_t seed = 7;
  for (int i = 1; i < 8; ++i)
    items.push_back({Uuid::random(), "Prompt " + std::to_string(i), bench::filler(seed, 50),
                     PickerAction::insertPrompt(bench::filler(seed, 400)), std::nullopt});
  PickerWindow picker({.items = std::move(items), .showsPreview = true, .onSelect = {}, .onCancel = {}});
  const PanelSize size = PickerView::promptPickerSize(picker.items().size());
  picker.resize(int(size.width), int(size.height));
  picker.show();
  for (auto _ : state) benchmark::DoNotOptimize(picker.grab());
}

BENCHMARK(BM_PromptPickerPaint)->Arg(50)->Arg(256 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wf
