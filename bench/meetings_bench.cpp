// The note template and its date formats on text a person could paste into
// the settings: rendering a template made of unclosed placeholders
// ("{{a:" repeated, which never reach a "}") and formatting a date whose
// format is unclosed brackets ("[" repeated), at 20 KB and 80 KB, each
// beside its floor, the same work on as many bytes of plain text with no
// brace or bracket. Opening a meeting's note renders its template on the
// main thread, and every menu open renders the title pattern once per
// meeting.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_template.h"
#include "app/meetings/meeting_test_support.h"

namespace wf {
namespace {

std::string repeatedTo(std::string_view unit, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  return out;
}

void renderTemplate(benchmark::State& state, std::string_view unit) {
  const std::string text = repeatedTo(unit, static_cast<std::size_t>(state.range(0)));
  const Meeting meeting = test::weeklySync();
  const TimeZone zone = test::london();
  for (auto _ : state) benchmark::DoNotOptimize(renderMeetingTemplate(text, meeting, {}, zone));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void formatDate(benchmark::State& state, std::string_view unit) {
  const std::string format = repeatedTo(unit, static_cast<std::size_t>(state.range(0)));
  const Meeting meeting = test::weeklySync();
  const TimeZone zone = test::london();
  for (auto _ : state) benchmark::DoNotOptimize(formatMeetingDate(meeting.start, format, zone));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * format.size()));
}

void BM_RenderUnclosedPlaceholders(benchmark::State& state) { renderTemplate(state, "{{a:"); }
void BM_RenderUnclosedPlaceholdersFloor(benchmark::State& state) { renderTemplate(state, "abc "); }
void BM_FormatUnclosedBrackets(benchmark::State& state) { formatDate(state, "["); }
void BM_FormatUnclosedBracketsFloor(benchmark::State& state) { formatDate(state, "x"); }

#define WF_MEETINGS_SIZES ->Arg(20 << 10)->Arg(80 << 10)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_RenderUnclosedPlaceholders) WF_MEETINGS_SIZES;
BENCHMARK(BM_RenderUnclosedPlaceholdersFloor) WF_MEETINGS_SIZES;
BENCHMARK(BM_FormatUnclosedBrackets) WF_MEETINGS_SIZES;
BENCHMARK(BM_FormatUnclosedBracketsFloor) WF_MEETINGS_SIZES;

}  // namespace
}  // namespace wf

BENCHMARK_MAIN();
