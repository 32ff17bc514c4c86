// Markdown conversion throughput on one generated document of 100 KB, 1 MB
// and 10 MB, against cmark (the CommonMark reference) on the same bytes in
// the same run. Bytes per second are the Markdown's; the figures of
// interest are MB/s of each converter, their ratio, and that ours stays
// flat as the document grows. Then single lines of marks that never close
// (" _a" and "[a](b" repeated), the kind that once froze the paste: their
// time should grow with the line, not with its square (64 KB well under
// 50 ms). Last, the whole paste (every representation a target gets) of
// tables that once filled in gigabytes, each beside the floor of an
// ordinary table of the same size: a wide row over 10,000 one-cell rows
// (30 KB) and a 2,000-cell header with its delimiter row over 2,000 short
// rows (16 KB), for Word, Notion and Slack, with the bytes each writes.
// Then single 64 KiB list lines whose white space after the marker runs
// into a CR or a line separator inside the line (the line patterns once
// backtracked with the square of that: 40 seconds), beside an ordinary
// list line of the same size, for Notion and Slack.
// Then tables of megabytes through convertClipboardMarkdownAndPaste, as the
// rich-paste shortcut runs it, for Word, Notion and Slack: one row of bars
// (2 MiB and 16 MiB) and three one-letter columns under a header (8 MiB and
// 32 MiB), beside an ordinary table of 1 MiB, with the bytes written and the
// probe's peak resident memory (the clipboard's text included) under an
// address-space limit of 4 GiB, as `ulimit -v 4194304` sets it.
// Each paste is the first of a process just started, as a person's first
// paste meets it: megabytes written into pages never touched, regular
// expressions not yet compiled.
#include <benchmark/benchmark.h>
#include <cmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/rich_paste.h"
#include "app/keys/slack_markup.h"
#include "bench/support/probe_process.h"
#include "platform/fake/fake_pasteboard.h"

namespace {

// A note of every kind the converter reads, varied by its number so no two
// sections are byte-identical.
std::string section(int n) {
  std::string i = std::to_string(n);
  return "## Section " + i + ": *planning* notes\n"
         "Some **bold** text, some *italic* text and a `code span` in paragraph " + i +
         ", with a [link](https://example.org/page/" + i + "?a=1&b=2) and snake_case_names.\n"
         "A second line keeps the paragraph going with ~~old~~ and __strong__ words, caf\u00E9 and \u2603.  \n"
         "After a break, plain prose runs on for a while so the paragraph reads like a real note of some length.\n"
         "\n"
         "- first item with _emphasis_ here\n"
         "- second item, plain\n"
         "- [x] done task " + i + "\n"
         "- [ ] open task with ***both*** marks\n"
         "\n"
         "1. one\n"
         "2. two with ![image](pic" + i + ".png)\n"
         "\n"
         "> A quoted line with *style* and a <tag> & entity.\n"
         "> Another quoted line.\n"
         "\n"
         "| Name | Qty | Note |\n"
         "|------|----:|:-----|\n"
         "| apple | " + i + " | **fresh** |\n"
         "| pear | 2 | [shop](https://shop.example) |\n"
         "\n"
         "```cpp\n"
         "int f(int a) { return a < " + i + " && a > 0; }\n"
         "// *not* emphasis\n"
         "```\n"
         "\n"
         "---\n"
         "\n";
}

std::string document(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 2048);
  for (int n = 1; text.size() < bytes; ++n) text += section(n);
  text.resize(bytes);
  return text;
}

const std::string& cachedDocument(std::size_t bytes) {
  static std::string small = document(100 << 10);
  static std::string medium = document(1 << 20);
  static std::string large = document(10 << 20);
  if (bytes <= small.size()) return small;
  if (bytes <= medium.size()) return medium;
  return large;
}

void BM_OursMarkdownToHTML(benchmark::State& state) {
  const std::string& markdown = cachedDocument(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string html = wf::MarkdownConverter::convertMarkdownToHTML(markdown, false);
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markdown.size()));
}

void BM_CmarkMarkdownToHTML(benchmark::State& state) {
  const std::string& markdown = cachedDocument(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(html);
    std::free(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markdown.size()));
}

void BM_OursMarkdownToSlackHTML(benchmark::State& state) {
  const std::string& markdown = cachedDocument(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string html = wf::MarkdownConverter::convertMarkdownToHTML(markdown, true);
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markdown.size()));
}

void BM_OursMarkdownToSlack(benchmark::State& state) {
  const std::string& markdown = cachedDocument(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string slack = wf::MarkdownConverter::convertMarkdownToSlack(markdown);
    benchmark::DoNotOptimize(slack.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markdown.size()));
}

// The RTF flavour of a paste: the HTML document read back and written as
// RTF (bytes counted are the Markdown's, so the figure compares with the
// conversions above).
void BM_OursHTMLToRTF(benchmark::State& state) {
  const std::string& markdown = cachedDocument(static_cast<std::size_t>(state.range(0)));
  std::string html = wf::MarkdownConverter::convertMarkdownToHTML(markdown, false);
  for (auto _ : state) {
    std::string rtf = wf::convertHTMLToRTF(html);
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(markdown.size()));
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

std::string repeatedLine(std::string_view unit, std::size_t bytes) {
  return repeated(unit, (bytes + unit.size() - 1) / unit.size());
}

void adversarialLine(benchmark::State& state, std::string_view unit) {
  const std::string line = repeatedLine(unit, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string html = wf::MarkdownConverter::convertMarkdownToHTML(line, false);
    benchmark::DoNotOptimize(html.data());
    std::string slack = wf::MarkdownConverter::convertMarkdownToSlack(line);
    benchmark::DoNotOptimize(slack.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}

void BM_OursUnderscoreOpenersLine(benchmark::State& state) { adversarialLine(state, " _a"); }
void BM_OursUnclosedLinksLine(benchmark::State& state) { adversarialLine(state, "[a](b"); }

const std::string& raggedTable() {
  static const std::string table = "|" + repeated("|", 10'000) + "\n" + repeated("|\n", 10'000);
  return table;
}

const std::string& delimitedTable() {
  static const std::string table =
      repeated("|", 2'001) + "\n" + repeated("|--", 2'000) + "|\n" + repeated("|x|\n", 2'000);
  return table;
}

// Three columns, every row full, numbered rows until `bytes` is reached.
std::string ordinaryTable(std::size_t bytes) {
  std::string table = "| Name | Qty | Note |\n|------|----:|:-----|\n";
  for (int n = 1; table.size() < bytes; ++n) {
    table += "| item " + std::to_string(n) + " | " + std::to_string(n % 7) + " | fresh |\n";
  }
  return table;
}

const std::string& ordinaryTable30() {
  static const std::string table = ordinaryTable(raggedTable().size());
  return table;
}

const std::string& ordinaryTable16() {
  static const std::string table = ordinaryTable(delimitedTable().size());
  return table;
}

constexpr std::size_t lineSpaces = 64 << 10;

const std::string& bulletBeforeCR() {
  static const std::string line = "- " + std::string(lineSpaces, ' ') + "x\r\ry";
  return line;
}

const std::string& taskBeforeLineSeparator() {
  static const std::string line = "- [ ] " + std::string(lineSpaces, ' ') + "x\u2028y";
  return line;
}

// An item of words, as long as the bullet line above.
const std::string& ordinaryBullet() {
  static const std::string line = [] {
    std::string item = "- ";
    for (int n = 1; item.size() < bulletBeforeCR().size(); ++n) item += "word" + std::to_string(n % 97) + " ";
    item.resize(bulletBeforeCR().size());
    return item;
  }();
  return line;
}

struct PastedText {
  std::string_view name;
  const std::string& (*markdown)();
};

constexpr PastedText pastedTables[] = {{"ragged_30KB", raggedTable},
                                       {"ordinary_30KB", ordinaryTable30},
                                       {"delimited_16KB", delimitedTable},
                                       {"ordinary_16KB", ordinaryTable16}};

constexpr PastedText pastedLines[] = {{"bullet_spaces_CR_64KiB", bulletBeforeCR},
                                      {"task_spaces_LS_64KiB", taskBeforeLineSeparator},
                                      {"ordinary_bullet_64KiB", ordinaryBullet}};

// The bytes of every representation on the pasteboard.
std::size_t writtenBytes(const wf::FakePasteboard& pasteboard) {
  std::size_t written = 0;
  for (const auto& item : pasteboard.items())
    for (const auto& representation : item.representations) {
      if (representation.data) written += representation.data->size();
    }
  return written;
}

// In the probe: the paste as the shortcut makes it, the first of the
// process, every representation of the target written to a pasteboard (a
// fake one, which keeps the bytes).
int probePaste(std::string_view target, std::string_view name) {
  for (const auto& texts : {std::span<const PastedText>(pastedTables), std::span<const PastedText>(pastedLines)}) {
    for (const PastedText& pasted : texts) {
      if (pasted.name != name) continue;
      const std::string& markdown = pasted.markdown();
      wf::FakePasteboard pasteboard;
      return wf::bench::printProbe([&] {
        wf::writeFormattedPasteboard(markdown, target, pasteboard);
        return true;
      });
    }
  }
  return 1;
}

// Each iteration one paste in a process just started (wall time); "faults"
// the pages it first touched, "written_MB" the bytes of every
// representation it wrote.
void pasteText(benchmark::State& state, std::string_view target, const PastedText& text) {
  long faults = 0;
  for (auto _ : state) {
    auto result = wf::bench::runProbe({"--probe-paste", std::string(target), std::string(text.name)});
    if (!result) {
      state.SkipWithError("the probe failed");
      break;
    }
    state.SetIterationTime(result->seconds);
    faults += result->faults;
  }
  wf::FakePasteboard pasteboard;
  wf::writeFormattedPasteboard(text.markdown(), target, pasteboard);
  const std::size_t written = writtenBytes(pasteboard);
  state.counters["input_KB"] = static_cast<double>(text.markdown().size()) / 1e3;
  state.counters["written_MB"] = static_cast<double>(written) / 1e6;
  state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

// Tables of a given size in bytes, each its own shape.
struct TableShape {
  std::string_view name;
  std::string (*markdown)(std::size_t bytes);
  // The sizes measured; the first is the smallest, the one a smoke run takes.
  std::vector<std::size_t> sizes;
};

std::string barsRow(std::size_t bytes) { return std::string(bytes, '|'); }

std::string letterColumns(std::size_t bytes) {
  std::string table = "| Name | Qty | Note |\n|------|-----|------|\n";
  table.reserve(bytes + 8);
  while (table.size() < bytes) table += "|a|b|c|\n";
  return table;
}

constexpr std::size_t MiB = 1 << 20;

const TableShape tableShapes[] = {{"bars_row", barsRow, {64 << 10, 2 * MiB, 16 * MiB}},
                                  {"letter_columns", letterColumns, {64 << 10, 8 * MiB, 32 * MiB}},
                                  {"ordinary_table", ordinaryTable, {64 << 10, 1 * MiB}}};

// The address space a probe may take: 4 GiB, as `ulimit -v 4194304`.
constexpr rlim_t probeAddressSpace = rlim_t{4} << 30;

// In the probe: the shape's table on the clipboard, then the rich paste of
// the target as its shortcut runs it; prints the bytes it wrote after the
// figures. Past the address-space limit the probe ends as the program
// would, with std::bad_alloc.
int probeShape(std::string_view target, std::string_view name, std::size_t bytes) {
  const rlimit limit{probeAddressSpace, probeAddressSpace};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) return 1;
  const auto* shape = std::ranges::find(tableShapes, name, &TableShape::name);
  if (shape == std::end(tableShapes)) return 1;
  wf::FakePasteboard pasteboard({wf::PasteboardItem::of(wf::PasteboardType::string, shape->markdown(bytes))});
  const int status =
      wf::bench::printProbe(
          [&] { return wf::convertClipboardMarkdownAndPaste(target, pasteboard, wf::PasteboardReads(), [] {}); });
  if (status == 0) std::printf("%zu\n", writtenBytes(pasteboard));
  return status;
}

// Each iteration one paste in a process just started (wall time);
// "written_MB" what it wrote, "peak_MB" the most a probe held resident.
void pasteShape(benchmark::State& state, std::string_view target, const TableShape& shape, std::size_t bytes) {
  long peakBytes = 0;
  double written = 0;
  for (auto _ : state) {
    auto result =
        wf::bench::runProbe({"--probe-shape", std::string(target), std::string(shape.name), std::to_string(bytes)});
    if (!result) {
      state.SkipWithError("the probe failed");
      break;
    }
    state.SetIterationTime(result->seconds);
    peakBytes = std::max(peakBytes, result->processPeakBytes);
    written = std::strtod(result->more.c_str(), nullptr);
  }
  state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["written_MB"] = written / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peakBytes) / 1e6;
}

void lineSizes(benchmark::internal::Benchmark* b) {
  b->Arg(16 << 10)->Arg(64 << 10)->Arg(100 << 10)->Arg(120 << 10)->Unit(benchmark::kMillisecond);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OursMarkdownToHTML)->Apply(sizes);
BENCHMARK(BM_CmarkMarkdownToHTML)->Apply(sizes);
BENCHMARK(BM_OursMarkdownToSlackHTML)->Apply(sizes);
BENCHMARK(BM_OursMarkdownToSlack)->Apply(sizes);
BENCHMARK(BM_OursHTMLToRTF)->Apply(sizes);
BENCHMARK(BM_OursUnderscoreOpenersLine)->Apply(lineSizes);
BENCHMARK(BM_OursUnclosedLinksLine)->Apply(lineSizes);

void registerPastes(std::string_view kind, std::span<const PastedText> texts,
                    std::initializer_list<std::string_view> targets) {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  for (std::string_view target : targets) {
    for (const PastedText& text : texts) {
      const std::string name =
          "BM_Paste" + std::string(kind) + "/" + std::string(target) + "/" + std::string(text.name);
      benchmark::RegisterBenchmark(name.c_str(), pasteText, target, text)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(smoke ? 1 : 10);
    }
  }
}

void registerShapes() {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  for (std::string_view target : {"word", "notion", "slack"}) {
    for (const TableShape& shape : tableShapes) {
      for (std::size_t bytes : shape.sizes) {
        const std::string size =
            bytes % MiB == 0 ? std::to_string(bytes / MiB) + "MiB" : std::to_string(bytes >> 10) + "KiB";
        const std::string name =
            "BM_PasteShape/" + std::string(target) + "/" + std::string(shape.name) + "/" + size;
        benchmark::RegisterBenchmark(name.c_str(), pasteShape, target, shape, bytes)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(smoke ? 1 : 3);
        if (smoke) break;
      }
    }
  }
}

const bool pastesRegistered = [] {
  registerPastes("Table", pastedTables, {"word", "notion", "slack"});
  registerPastes("Line", pastedLines, {"notion", "slack"});
  registerShapes();
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--probe-paste") return probePaste(argv[2], argv[3]);
  if (argc == 5 && std::string_view(argv[1]) == "--probe-shape") {
    return probeShape(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
