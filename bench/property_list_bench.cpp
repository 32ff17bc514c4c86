// Reading XML property lists as the settings file is read at start: each
// read is the first of a process just started. Ours (the limits checked,
// libplist's parse, our values made) beside libplist's bare parse and free
// of the same bytes, the floor of any reader built on it:
//   settings            an ordinary settings file of 200 shortcuts
//   keys_at_bound       one dictionary of the most keys one may hold, all
//                       in one chain of libplist's key table (its worst)
//   values_at_bound     the most values a list may hold, as dictionaries of
//                       the most keys, all in one chain each: the worst
//                       the bounds leave, and the same keys spread over
//                       the chains as keys usually are
//   references_at_bound a text whose references move the most bytes
// and the check's own cost on files it refuses, which libplist alone
// would take seconds to hours on: a dictionary of 640,000 keys (16 MB),
// and a text of 400,000 references (2 MB).
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/stored_shortcut_list.h"
#include "bench/support/probe_process.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/property_list.h"
#include "platform/base/property_list_limits.h"

namespace wf {
namespace {

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

std::string xmlList(std::string_view body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + std::string(body) + "\n</plist>\n";
}

// The settings domain of a long-time user, as an XML file.
std::string settingsFile() {
  std::vector<Shortcut> shortcuts;
  std::uint64_t seed = 200;
  for (std::size_t i = 0; i < 200; ++i)
    shortcuts.emplace_back(Uuid::random(), Shortcut::noKey, "Snippet " + std::to_string(i),
                           ShortcutAction::insertCustomText(bench::filler(seed, 60)), true);
  PropertyValue::Dictionary settings{
      {"isActive", PropertyValue::boolean(true)},
      {"dateFormat", PropertyValue::string("yyyy-MM-dd")},
      {"timeFormat", PropertyValue::string("HH:mm")},
      {"appearance", PropertyValue::string("system")},
      {"caretColour.matchesTerminal.v1", PropertyValue::boolean(true)},
      {"showsNextMeetingInMenuBar", PropertyValue::boolean(true)},
      {"showsCaretMessages", PropertyValue::boolean(true)},
      {"shortcuts", PropertyValue::data(StoredShortcutList::encode(shortcuts).value())},
      {"shortcutsVersion", PropertyValue::integer(13)},
      {"welcome.shown.v1", PropertyValue::boolean(true)},
      {"storeSettingsImport.v1", PropertyValue::boolean(true)},
      {"meetings.noteTemplate", PropertyValue::string("# {{title}}\n\n{{date}} & {{time}}\n\n## Notes\n")},
      {"meetings.folder", PropertyValue::string("/home/user/Documents/Meetings")},
      {"prompts.folders", PropertyValue::data(std::string(400, 'p'))},
  };
  return serializePropertyList(PropertyValue::dictionary(std::move(settings)), PropertyListFormat::xml).value();
}

// The `i`-th key of sixteen characters that all fall in one chain of
// libplist's key table: each digit and its complement to nine, so every
// key holds the same characters in other places.
std::string collidingKey(std::size_t i) {
  std::string digits = std::to_string(i);
  digits.insert(0, 8 - digits.size(), '0');
  std::string key = digits;
  for (char digit : digits) key += static_cast<char>('0' + '9' - digit);
  return key;
}

// Sixteen letters from a fixed sequence.
std::string spreadKey(std::uint64_t& seed) {
  std::string key;
  for (int i = 0; i < 16; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    key += static_cast<char>('a' + (seed >> 33) % 26);
  }
  return key;
}

std::string dictionary(std::size_t keys, bool colliding, std::uint64_t& seed) {
  std::string xml = "<dict>";
  for (std::size_t i = 0; i < keys; ++i)
    xml += "<key>" + (colliding ? collidingKey(i) : spreadKey(seed)) + "</key><true/>";
  return xml + "</dict>";
}

// An array of dictionaries of the most keys, holding the most values.
std::string valuesAtBound(bool colliding) {
  std::uint64_t seed = 1;
  const std::size_t dictionaries = (maxPropertyListValues - 1) / (2 * maxXmlDictionaryKeys + 1);
  std::string xml = "<array>";
  for (std::size_t i = 0; i < dictionaries; ++i) xml += dictionary(maxXmlDictionaryKeys, colliding, seed);
  return xmlList(xml + "</array>");
}

std::string referencesThen(std::size_t references, std::size_t plain) {
  return xmlList("<string>" + repeated("&lt;", references) + std::string(plain, 'a') + "</string>");
}

struct File {
  std::string_view name;
  std::string (*bytes)();
  // Whether libplist alone reads it in reasonable time.
  bool floor;
};

const File files[] = {
    {"settings", settingsFile, true},
    {"keys_at_bound",
     [] {
       std::uint64_t seed = 1;
       return xmlList(dictionary(maxXmlDictionaryKeys, true, seed));
     },
     true},
    {"values_at_bound_one_chain", [] { return valuesAtBound(true); }, true},
    {"values_at_bound_spread", [] { return valuesAtBound(false); }, true},
    // 8,192 references of four bytes and 16,382 bytes after them.
    {"references_at_bound", [] { return referencesThen(8192, 16382); }, true},
    {"refused_keys_640000",
     [] {
       std::uint64_t seed = 1;
       return xmlList(dictionary(640'000, false, seed));
     },
     false},
    {"refused_references_400000", [] { return referencesThen(400'000, 400'000); }, false},
};

const File* fileNamed(std::string_view name) {
  for (const File& file : files)
    if (file.name == name) return &file;
  return nullptr;
}

bool libplistParseAndFree(const std::string& bytes) {
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) return false;
  plist_free(root);
  return true;
}

// In the probe: the file made, then read once by `reader` and timed. A
// refused file counts as read when it is refused.
int probeParse(std::string_view name, std::string_view reader) {
  const File* file = fileNamed(name);
  if (!file) return 1;
  const std::string bytes = file->bytes();
  if (reader == "libplist") return bench::printProbe([&] { return libplistParseAndFree(bytes); });
  return bench::printProbe([&] { return parsePropertyList(bytes).has_value() == file->floor; });
}

void parse(benchmark::State& state, const File& file, std::string_view reader) {
  for (auto _ : state) {
    auto result = bench::runProbe({"--probe-parse", std::string(file.name), std::string(reader)});
    if (!result) {
      state.SkipWithError("the probe failed");
      break;
    }
    state.SetIterationTime(result->seconds);
  }
  state.counters["file_KB"] = static_cast<double>(file.bytes().size()) / 1e3;
}

const bool registered = [] {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  for (const File& file : files) {
    for (std::string_view reader : {"ours", "libplist"}) {
      if (reader == "libplist" && !file.floor) continue;
      const std::string name = "BM_ParseXml/" + std::string(file.name) + "/" + std::string(reader);
      benchmark::RegisterBenchmark(name.c_str(), parse, file, reader)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(smoke ? 1 : 5);
    }
  }
  return true;
}();

}  // namespace
}  // namespace wf

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--probe-parse") return wf::probeParse(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
