// Markdown conversion throughput on one generated document of 100 KB, 1 MB
// and 10 MB, against cmark (the CommonMark reference) on the same bytes in
// the same run. Bytes per second are the Markdown's; the figures of
// interest are MB/s of each converter, their ratio, and that ours stays
// flat as the document grows. Then single lines of marks that never close
// (" _a" and "[a](b" repeated), the kind that once froze the paste: their
// time should grow with the line, not with its square (64 KB well under
// 50 ms).
#include <benchmark/benchmark.h>
#include <cmark.h>

#include <cstdlib>
#include <string>

#include "app/keys/html_to_rtf.h"
#include "app/keys/markdown_converter.h"
#include "app/keys/slack_markup.h"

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

std::string repeatedLine(std::string_view unit, std::size_t bytes) {
  std::string line;
  line.reserve(bytes + unit.size());
  while (line.size() < bytes) line += unit;
  return line;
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

}  // namespace

BENCHMARK_MAIN();
