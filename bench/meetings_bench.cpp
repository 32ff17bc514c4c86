// The meetings' steps over an invitation that repeats every minute (2,016
// occurrences: the series bound) with a field of 200 KB, the invitation's
// UID, SUMMARY or LOCATION, beside the same invitation with short fields:
// turning the calendar's occurrences into meetings, the menu's rows, and
// the check of which meetings have a note. Each iteration runs the step
// once in a process just started (wall time), whose set-up holds the
// occurrences and, for the later steps, the meetings; "peak_MB" is the most
// memory the process held while the step ran above what it held before.
//
// A note of 1 MB and 10 MB without its front matter, as "Copy for Notion"
// copies it, beside copying its body out.
//
// And the note template and its date formats on text a person could paste
// into the settings: rendering a template made of unclosed placeholders
// ("{{a:" repeated, which never reach a "}") and formatting a date whose
// format is unclosed brackets ("[" repeated), at 20 KB and 80 KB, each
// beside its floor, the same work on as many bytes of plain text with no
// brace or bracket. Opening a meeting's note renders its template on the
// main thread, and every menu open renders the title pattern once per
// meeting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/meetings/meeting_date_format.h"
#include "app/meetings/meeting_note_ref.h"
#include "app/meetings/meeting_template.h"
#include "app/meetings/meeting_test_support.h"
#include "app/menu/meetings_section_provider.h"
#include "app/menu/menu_lines.h"
#include "app/menu/menu_section_store.h"
#include "bench/support/probe_process.h"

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

// ---- The note as "Copy for Notion" copies it ----

// A rendered note whose body holds `bytes` of prose.
std::string longNote(std::size_t bytes) {
  std::string note = renderMeetingTemplate(defaultMeetingTemplate, test::weeklySync(), {}, test::london());
  note.reserve(note.size() + bytes + 64);
  while (note.size() < bytes) note += "Decided to ship the beta on Friday; Bo writes the release notes.\n";
  return note;
}

void BM_NoteBodyWithoutFrontMatter(benchmark::State& state) {
  const std::string note = longNote(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(noteBodyWithoutFrontMatter(note));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * note.size()));
}

// The body copied out, which the copy for Notion costs at least.
void BM_NoteBodyWithoutFrontMatterFloor(benchmark::State& state) {
  const std::string note = longNote(static_cast<std::size_t>(state.range(0)));
  const std::size_t body = note.find("\n# ");
  for (auto _ : state) benchmark::DoNotOptimize(std::string(std::string_view(note).substr(body + 1)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * note.size()));
}

#define WF_NOTE_SIZES ->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_NoteBodyWithoutFrontMatter) WF_NOTE_SIZES;
BENCHMARK(BM_NoteBodyWithoutFrontMatterFloor) WF_NOTE_SIZES;

// ---- A minutely invitation with a long field ----

using test::LongField;

// The menu as it opens at the series' first minute, meetings only, over the
// list as the store holds it.
bool menuRows(const test::MinutelyInvitation& invitation, const MeetingList& meetings) {
  const Calendar calendar = Calendar::gregorian(test::london());
  const Date now = invitation.start;
  MeetingsSectionProvider provider(CalendarAccess::granted, meetings, invitation.notedKeys(), now, calendar);
  std::vector<RenderedSection> sections;
  sections.push_back({MenuSection{.id = "meetings", .title = "Meetings"}, provider.items()});
  const std::vector<Shortcut> shortcuts;
  const std::vector<NotebookEntry> notes;
  const std::vector<PickerGroup> groups;
  const std::optional<std::string> secondary;
  const ShortcutDetailContext detail{
      .pickerGroups = groups, .secondaryClipboard = secondary, .now = now, .timeZone = test::london()};
  const std::vector<MenuLine> lines = menuLines({.sections = sections,
                                                 .meetingsHeldOpen = false,
                                                 .shortcuts = shortcuts,
                                                 .todayEntries = notes,
                                                 .meetings = provider,
                                                 .copiedEntry = std::nullopt,
                                                 .shortcutDetail = detail,
                                                 .now = now,
                                                 .calendar = calendar,
                                                 .locale = Locale("en_US_POSIX")});
  return lines.size() == meetings->size() + 1;
}

bool notedMeetings(const test::MinutelyInvitation& invitation, const MeetingList& meetings) {
  const auto keys = notedMeetingKeys(*meetings, invitation.notes(), defaultTitlePattern, {}, test::london());
  return keys.size() == 1;
}

// In the probe: the invitation whose field is named, set up as far as the
// step named needs, and the step.
const bool invitationProbeAdded = bench::addProbe(
    "invitation-step", [](const std::vector<std::string>& arguments) -> std::optional<std::function<bool()>> {
      const auto field = arguments.size() == 2 ? test::longFieldNamed(arguments[1]) : std::nullopt;
      if (!field) return std::nullopt;
      auto invitation = std::make_shared<test::MinutelyInvitation>(*field);
      const std::string& step = arguments[0];
      if (step == "meetings") {
        return [invitation] {
          return meetingsFromEvents(invitation->events, test::london()).size() == invitation->events.size();
        };
      }
      const MeetingList meetings(meetingsFromEvents(invitation->events, test::london()));
      if (step == "rows") return [invitation, meetings] { return menuRows(*invitation, meetings); };
      if (step == "noted") return [invitation, meetings] { return notedMeetings(*invitation, meetings); };
      return std::nullopt;
    });

void runStep(benchmark::State& state, std::string_view step, LongField field) {
  bench::runProbeIterations(
      state, bench::probeArguments("invitation-step", {std::string(step), std::string(test::longFieldName(field))}));
}

const bool stepsRegistered = [] {
  const bool smoke = std::getenv("WF_BENCH_SMOKE") != nullptr;
  for (std::string_view step : {"meetings", "rows", "noted"}) {
    for (LongField field : test::longFields) {
      const std::string name = "BM_Invitation/" + std::string(step) + "/" + std::string(test::longFieldName(field));
      benchmark::RegisterBenchmark(name.c_str(), runStep, step, field)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(smoke ? 1 : 3);
    }
  }
  return true;
}();

}  // namespace
}  // namespace wf
