// The tool service's own share of an assistant's request, in process: the
// request bytes through respond() to the reply bytes, with the stores an
// application has (the connection is authenticated and saved, the activity
// line recorded and saved) and the sources reading a real notebook store
// directly. A read_file of a 4 KB note in notebooks of 1, 1,000 and 10,000
// entries, list_files of the notebook, and list_spaces, which touches no
// space, as the floor. The first list_files of a notebook whose newest note
// is 50 MB of line breaks (a spreadsheet's empty rows selected whole), in a
// process just started, beside the same over a short note: wall time and
// "peak_MB", the most memory the process held above what it held before.
// And a create_file of a short note into a notebook of 2,000 notes of 10 KB
// (20 MB), beside its own floor: one atomic write of a file of the
// notebook's size, which every added note costs (the store writes the whole
// file, synced, before it answers). TMPDIR decides the disk (ext4 for
// figures that mean something).
//
// And the meetings space: list_files over an invitation that repeats every
// minute (2,016 occurrences) with a UID, SUMMARY or LOCATION of 200 KB,
// beside the same invitation with short fields, each in a process just
// started ("peak_MB" as above); and the names of 5,000, 10,000 and 20,000
// meetings, made unique as the space lists them, beside the floor of
// naming each meeting alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/mcp_service_test_support.h"
#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_test_support.h"
#include "bench/support/probe_process.h"
#include "bench/support/sample_notebook.h"
#include "platform/base/files.h"
#include "platform/base/json.h"

namespace wf {
namespace {

std::string noteText() {
  const std::string line = "The quick brown fox jumps over the lazy dog; notes/ideas & more.\n";
  std::string text;
  while (text.size() < 4096) text += line;
  text.resize(4096);
  return text;
}

// A harness whose notebook file holds `count` entries, one minute apart;
// the last one is the 4 KB note.
struct ReadSetup {
  test::ServiceHarness h;
  std::string token;
  std::string request;

  explicit ReadSetup(std::size_t count) {
    Json days = Json::object();
    for (std::size_t i = 0; i < count; ++i) {
      char id[48];
      std::snprintf(id, sizeof id, "%08zX-0000-4000-8000-000000000000", i);
      const double timestamp = 763'630'200.0 + 60.0 * static_cast<double>(i);
      Json entry{{"id", id},
                 {"text", i + 1 == count ? noteText() : "Note " + std::to_string(i)},
                 {"timestamp", timestamp},
                 {"isHighlighted", false}};
      days[formatDate(Date{timestamp}, "yyyy-MM-dd", test::berlin())].push_back(std::move(entry));
    }
    h.notebookHarness.writeNotebookFile("notebook.json", days.dump());
    h.notebook = h.notebookHarness.makeStore();
    token = h.addConnection("Benchmark", {MCPSpace::notebook}, false).token;
    std::string name;
    for (const NotebookEntry& entry : h.notebookEntries()) {
      if (entry.text.size() == 4096) name = mcpFileName(entry);
    }
    request = Json{{"token", token}, {"tool", "read_file"}, {"arguments", {{"space", "notebook"}, {"name", name}}}}
                  .dump();
  }
};

void BM_ReadNote(benchmark::State& state) {
  ReadSetup setup(static_cast<std::size_t>(state.range(0)));
  MCPService& service = setup.h.service();
  if (service.respond(setup.request).find("\"isError\":false") == std::string::npos) {
    state.SkipWithError("the read failed");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(service.respond(setup.request));
    setup.h.scheduler.runPending();
  }
}
BENCHMARK(BM_ReadNote)->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ListNotebook(benchmark::State& state) {
  ReadSetup setup(static_cast<std::size_t>(state.range(0)));
  const std::string request =
      Json{{"token", setup.token}, {"tool", "list_files"}, {"arguments", {{"space", "notebook"}}}}.dump();
  MCPService& service = setup.h.service();
  for (auto _ : state) {
    benchmark::DoNotOptimize(service.respond(request));
    setup.h.scheduler.runPending();
  }
}
BENCHMARK(BM_ListNotebook)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ListSpaces(benchmark::State& state) {
  test::ServiceHarness h;
  const std::string token = h.addConnection("Benchmark", {MCPSpace::notebook}, false).token;
  const std::string request = Json{{"token", token}, {"tool", "list_spaces"}, {"arguments", Json::object()}}.dump();
  MCPService& service = h.service();
  for (auto _ : state) {
    benchmark::DoNotOptimize(service.respond(request));
    h.scheduler.runPending();
  }
}
BENCHMARK(BM_ListSpaces)->Unit(benchmark::kMicrosecond);

// A harness whose notebook holds `count` notes of 10 KB.
struct CreateSetup {
  test::ServiceHarness h;
  std::string token;
  std::size_t fileBytes = 0;

  explicit CreateSetup(std::size_t count) {
    const std::string bytes =
        NotebookFile::encode(bench::makeNotebookOfLongNotes(count, 10'000, test::berlin())).value();
    fileBytes = bytes.size();
    h.notebookHarness.writeNotebookFile("notebook.json", bytes);
    h.notebook = h.notebookHarness.makeStore();
    token = h.addConnection("Benchmark", {MCPSpace::notebook}, true).token;
  }
};

void BM_CreateNote(benchmark::State& state) {
  CreateSetup setup(static_cast<std::size_t>(state.range(0)));
  MCPService& service = setup.h.service();
  std::uint32_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++next;
    char name[40];
    std::snprintf(name, sizeof name, "20250314T%02u%02u%02uZ-%08x.md", (next / 3600) % 24, (next / 60) % 60, next % 60,
                  next);
    const std::string request = Json{{"token", setup.token},
                                     {"tool", "create_file"},
                                     {"arguments",
                                      {{"space", "notebook"},
                                       {"name", name},
                                       {"content", "A short note from an assistant."},
                                       {"request_id", "benchmark-request-" + std::to_string(next)}}}}
                                    .dump();
    state.ResumeTiming();
    const std::string reply = service.respond(request);
    setup.h.scheduler.runPending();
    if (reply.find("\"isError\":false") == std::string::npos) {
      state.SkipWithError(("the note was not added: " + reply).c_str());
      break;
    }
  }
  state.counters["file_MB"] = static_cast<double>(setup.fileBytes) / 1e6;
}
BENCHMARK(BM_CreateNote)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateNoteFloor(benchmark::State& state) {
  CreateSetup setup(static_cast<std::size_t>(state.range(0)));
  const std::string bytes = readFileCapped(setup.h.notebookHarness.notebookPath(), NotebookFile::sizeLimit).value();
  const std::string path = setup.h.notebookHarness.directory() + "/floor.json";
  for (auto _ : state) writeFileAtomically(path, bytes, 0600).value();
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_CreateNoteFloor)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// In the probe: a notebook of 20 ordinary entries and, newest, a note of
// `megabytes` of line breaks (0: a short note), loaded by its store; the
// first list_files of it, which lists every entry with its title, timed.
const bool longNoteListingProbeAdded = bench::addProbe(
    "list-line-breaks-note", [](const std::vector<std::string>& arguments) -> std::optional<std::function<bool()>> {
      if (arguments.size() != 1) return std::nullopt;
      const std::size_t megabytes = std::stoul(arguments[0]);
      auto h = std::make_shared<test::ServiceHarness>();
      NotebookDays days = bench::makeNotebook(20, test::berlin());
      days["2026-01-01"].push_back(NotebookEntry{Uuid::random(),
                                                 megabytes ? std::string(megabytes * 1'000'000, '\n') : "A short note.",
                                                 std::nullopt, Date{800000000.0}, false, std::nullopt});
      h->notebookHarness.writeNotebookFile("notebook.json", NotebookFile::encode(days).value());
      h->notebook = h->notebookHarness.makeStore();
      const std::string token = h->addConnection("Benchmark", {MCPSpace::notebook}, false).token;
      auto request = std::make_shared<std::string>(
          Json{{"token", token}, {"tool", "list_files"}, {"arguments", {{"space", "notebook"}}}}.dump());
      h->service();
      return [h, request] {
        const std::string reply = h->service().respond(*request);
        h->scheduler.runPending();
        return reply.find("\"isError\":false") != std::string::npos;
      };
    });

void BM_FirstListLineBreaksNote(benchmark::State& state) {
  bench::runProbeIterations(state, bench::probeArguments("list-line-breaks-note", {std::to_string(state.range(0))}));
}
BENCHMARK(BM_FirstListLineBreaksNote)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- The meetings space ----

std::string listMeetingsRequest(const std::string& token) {
  return Json{{"token", token}, {"tool", "list_files"}, {"arguments", {{"space", "meetings"}}}}.dump();
}

// In the probe: one list_files of the meetings space over the invitation
// whose field is named.
const bool invitationListingProbeAdded = bench::addProbe(
    "list-invitation", [](const std::vector<std::string>& arguments) -> std::optional<std::function<bool()>> {
      const auto field = arguments.size() == 1 ? test::longFieldNamed(arguments[0]) : std::nullopt;
      if (!field) return std::nullopt;
      test::MinutelyInvitation invitation(*field);
      invitation.makeMeetings();
      auto h = std::make_shared<test::ServiceHarness>();
      h->timeZone = test::london();
      h->meetings = std::move(invitation.meetings);
      auto request = std::make_shared<std::string>(
          listMeetingsRequest(h->addConnection("Benchmark", {MCPSpace::meetings}, false).token));
      h->service();
      return [h, request] { return h->service().respond(*request).find("\"isError\":false") != std::string::npos; };
    });

void listInvitation(benchmark::State& state, test::LongField field) {
  bench::runProbeIterations(state,
                            bench::probeArguments("list-invitation", {std::string(test::longFieldName(field))}));
}

const bool invitationListsRegistered = [] {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  for (test::LongField field : test::longFields) {
    const std::string name = "BM_ListInvitation/" + std::string(test::longFieldName(field));
    benchmark::RegisterBenchmark(name.c_str(), listInvitation, field)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(smoke ? 1 : 3);
  }
  return true;
}();

// `count` meetings of different events, a minute apart from 14 March 2025.
std::vector<Meeting> distinctMeetings(std::size_t count) {
  std::vector<Meeting> meetings;
  meetings.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Meeting m;
    m.uid = "event-" + std::to_string(i) + "@example.com";
    m.title = "Meeting " + std::to_string(i);
    m.start = Date::fromUnix(1741939200.0 + 60.0 * static_cast<double>(i));
    m.end = m.start.adding(1800);
    m.date = formatMeetingDate(m.start, "YYYY-MM-DD", TimeZone::utc());
    m.calendarID = "work";
    meetings.push_back(std::move(m));
  }
  return meetings;
}

void BM_MeetingNames(benchmark::State& state) {
  const auto meetings = distinctMeetings(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(MeetingSpace::files(meetings, TimeZone::utc()));
}
BENCHMARK(BM_MeetingNames)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each meeting's name, nothing compared.
void BM_MeetingNamesFloor(benchmark::State& state) {
  const auto meetings = distinctMeetings(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> names;
    names.reserve(meetings.size());
    for (const Meeting& meeting : meetings) names.push_back(MeetingSpace::fileName(meeting, TimeZone::utc()));
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_MeetingNamesFloor)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wf
