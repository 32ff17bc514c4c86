// The Vetch key end to end under Xvfb: the real key interceptor over the
// X11 backends, driven by XTest on the physical Caps Lock key as a person
// types, with the target program in front.
//
//   BM_CapsKeyToDispatch/<presses>: from the bound key's press (Caps Lock
//     held) to the shortcut's action running (save to notebook, recorded
//     with CLOCK_MONOTONIC when the main queue runs it);
//   BM_CapsDToDateInTarget/<presses>: from D's press (Caps Lock held) to
//     the target program reporting the date in its field (its own
//     CLOCK_MONOTONIC stamp), the user's clipboard back before the next.
//
// Counters: median and p99 in milliseconds, and the bound keys that reached
// the target (must be 0). Run by hand inside a desktop:
//   bash tests/desktop/session.sh -- build/default/bench/desktop_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/linux/x11_keyboard.h"
#include "tests/desktop/support/desktop_key_host.h"
#include "tests/desktop/support/desktop_wait.h"
#include "tests/desktop/support/target_window.h"
#include "tests/desktop/support/xtest_driver.h"

namespace wf::test {
namespace {

constexpr unsigned capsKey = XTestDriver::capsLock;
constexpr unsigned sKey = 39;  // saves to the notebook
constexpr unsigned dKey = 40;  // inserts the date

struct Desktop {
  XTestDriver driver;
  TargetWindow target;
  DesktopKeyHost host;
  bool ready = false;

  Desktop() {
    if (!driver.connected() || !target.ready()) return;
    driver.focus(target.window());
    if (!waitFor([&] { return target.process().find("focus line").has_value(); })) return;
    if (!target.command("copy user's clipboard")) return;
    ready = host.start().has_value() && waitFor([&] { return host.called("trusted"); });
  }

  std::size_t leaked(unsigned keycode) {
    std::size_t count = 0;
    for (const auto& press : target.keyPresses())
      if (press.ends_with(" " + std::to_string(keycode))) ++count;
    return count;
  }
};

double percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(q * double(values.size())))];
}

void report(benchmark::State& state, std::vector<double> milliseconds, std::size_t leaked) {
  std::sort(milliseconds.begin(), milliseconds.end());
  state.counters["median_ms"] = percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = percentile(milliseconds, 0.99);
  state.counters["max_ms"] = milliseconds.back();
  state.counters["leaked"] = double(leaked);
  double total = 0;
  for (double m : milliseconds) total += m;
  state.SetIterationTime(total / 1000.0);
}

void BM_CapsKeyToDispatch(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.ready) {
    state.SkipWithError("no desktop");
    return;
  }
  const auto presses = static_cast<int>(state.range(0));
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < presses; ++i) {
      const std::size_t before = desktop.host.calls().size();
      desktop.driver.press(capsKey);
      const long long start = monotonicNs();
      desktop.driver.press(sKey);
      std::optional<long long> dispatched;
      waitFor([&] {
        const auto& calls = desktop.host.calls();
        for (std::size_t c = before; c < calls.size(); ++c)
          if (calls[c].what == "save to notebook") dispatched = calls[c].monotonicNs;
        return dispatched.has_value();
      });
      desktop.driver.release(sKey);
      desktop.driver.release(capsKey);
      if (!dispatched) {
        for (std::size_t c = before > 5 ? before - 5 : 0; c < desktop.host.calls().size(); ++c)
          std::fprintf(stderr, "call: %s\n", desktop.host.calls()[c].what.c_str());
        for (const auto& line : desktop.target.process().lines()) std::fprintf(stderr, "target: %s\n", line.c_str());
        state.SkipWithError("a press was not dispatched");
        return;
      }
      samples.push_back(double(*dispatched - start) / 1e6);
      // The hold is over, and the server has our release of the keyboard,
      // before the next press (a person's next press is milliseconds away).
      waitFor([&] { return !desktop.host.calls().empty() && desktop.host.calls().back().what == "vetch up"; });
      desktop.host.desktop().keyboard()->catchUp();
    }
  }
  report(state, samples, desktop.leaked(sKey));
}
BENCHMARK(BM_CapsKeyToDispatch)->Arg(20)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CapsDToDateInTarget(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.ready) {
    state.SkipWithError("no desktop");
    return;
  }
  const std::regex date("\\d{4}-\\d{2}-\\d{2}");
  Pasteboard& pasteboard = desktop.host.desktop().pasteboard();
  const auto presses = static_cast<int>(state.range(0));
  std::vector<double> samples;
  // The two halves: our side (D pressed to the paste key in the target)
  // and the target's (its paste key to the text, reading the clipboard
  // from us on the way).
  std::vector<double> toPasteKey;
  std::vector<double> pasteKeyToText;
  for (auto _ : state) {
    for (int i = 0; i < presses; ++i) {
      if (!desktop.target.command("clear")) break;
      const std::size_t from = desktop.target.process().lines().size();
      desktop.driver.press(capsKey);
      const long long start = monotonicNs();
      desktop.driver.press(dKey);
      desktop.driver.release(dKey);
      desktop.driver.release(capsKey);
      if (!waitFor([&] { return std::regex_match(desktop.target.lineText(), date); })) {
        state.SkipWithError("no date arrived");
        return;
      }
      auto arrived = desktop.target.stampOf(" text line 2", from);
      auto pasteKey = desktop.target.stampOf(" key press 0x56 55 ctrl", from);
      samples.push_back(double(arrived.value_or(start) - start) / 1e6);
      if (pasteKey && arrived) {
        toPasteKey.push_back(double(*pasteKey - start) / 1e6);
        pasteKeyToText.push_back(double(*arrived - *pasteKey) / 1e6);
      }
      waitFor([&] { return pasteboard.string(PasteboardReads()) == "user's clipboard"; });
      desktop.host.desktop().keyboard()->catchUp();
    }
  }
  report(state, samples, desktop.leaked(dKey));
  if (!toPasteKey.empty()) {
    state.counters["to_paste_key_p99_ms"] = percentile(toPasteKey, 0.99);
    state.counters["paste_key_to_text_p99_ms"] = percentile(pasteKeyToText, 0.99);
  }
}
BENCHMARK(BM_CapsDToDateInTarget)->Arg(20)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wf::test

int main(int argc, char** argv) {
  if (!std::getenv("WF_DESKTOP_TARGET")) ::setenv("WF_DESKTOP_TARGET", WF_DESKTOP_TARGET_PATH, 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
