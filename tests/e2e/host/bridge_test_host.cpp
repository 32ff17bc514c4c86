// A stand-in for the application's side of the assistant bridge, for the
// end-to-end tests and the read benchmark: the real socket server and tool
// service over real stores in $HOME (the notebook file in the app group's
// container, user defaults in their property-list file, token files in
// Application Support), with the application's other state (snippets,
// meetings, prompt folders, the meeting switches) set by the test.
//
// Control lines: one JSON object per line on standard input, one JSON answer
// per line on standard output (other lines there are diagnostics). The end
// of standard input stops the host. Commands:
//   {"cmd":"connect","name":..,"spaces":[..],"write":bool} -> {"id","tokenFile"}
//   {"cmd":"revoke","id":..}
//   {"cmd":"switches","meetings":bool,"attendees":bool}
//   {"cmd":"snippets","items":[{"id","label","text","enabled"}]}
//   {"cmd":"meetings","items":[{"uid","title","start","end","location","attendees","date"}]}
//   {"cmd":"promptFolders","paths":[..]}
//   {"cmd":"failSaves","on":bool}     notebook saves fail at the rename
//   {"cmd":"crashDuringAdd","after":bool}  the next add ends the process at
//                                     once, before the note is added or just
//                                     after, without saving anything more
//   {"cmd":"activity"}                -> {"entries":[..]} newest first
//   {"cmd":"notebook"}                -> {"names":[..],"texts":[..]}
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "app/bridge/mcp_activity_log.h"
#include "app/bridge/mcp_connection_store.h"
#include "app/bridge/mcp_request_receipts.h"
#include "app/bridge/mcp_service.h"
#include "app/bridge/mcp_socket_server.h"
#include "app/bridge/meeting_space_source.h"
#include "app/bridge/notebook_read_index.h"
#include "app/bridge/notebook_space_source.h"
#include "app/bridge/skill_scanner.h"
#include "app/bridge/snippet_space_source.h"
#include "app/notebook/notebook_store.h"
#include "platform/base/json.h"
#include "platform/base/paths.h"
#include "platform/linux/null_widget_center.h"
#include "platform/linux/qt_main_queue.h"
#include "platform/posix/plist_user_defaults.h"
#include "platform/posix/system_clock.h"
#include "shared/relay/shared_container.h"
#include "tests/e2e/host/control_lines.h"

namespace wf {
namespace {

// Notebook writes that fail at the rename while the test says so.
class SwitchableFileOps final : public FileWriteOps {
 public:
  std::atomic<bool> failRenames{false};
  int renameat(int fromDir, const char* from, int toDir, const char* to) override {
    if (failRenames) {
      errno = EIO;
      return -1;
    }
    return FileWriteOps::renameat(fromDir, from, toDir, to);
  }
};

// What the application would hold: set by control lines, read by the
// callbacks, both on the main thread.
struct AppData {
  std::vector<Shortcut> shortcuts;
  std::vector<Meeting> meetings;
  std::vector<std::string> promptFolders;
  std::optional<bool> crashDuringAdd;  // after the note was added?
};

class Host {
 public:
  explicit Host(const Paths& paths)
      : paths_(paths),
        defaults_(paths.standardDefaultsFile()),
        mainQueue_(clock_),
        notebook_({.defaults = defaults_, .widgetCenter = widgets_, .clock = clock_, .paths = paths_, .fileOps = ops_}),
        connections_(paths.applicationSupport() + "/Wrenfold/connections",
                     {.defaults = defaults_, .mainQueue = mainQueue_}),
        activity_({.defaults = defaults_, .mainQueue = mainQueue_}),
        receipts_(defaults_),
        scanner_([this] { return onMain([this] { return data_.promptFolders; }); }),
        service_(MCPService::Services{
            .connections = connections_,
            .activity = activity_,
            .receipts = receipts_,
            .spaces = spaces(),
            .meetingsEnabled = [this] { return onMain([this] { return connections_.meetingsEnabled(); }); },
            .now = [this] { return clock_.now(); },
        }),
        server_(relaySocketPath(paths), [this](std::string request) { return service_.respond(request); }) {
    data_.shortcuts = {Shortcut(Uuid::random(), 2, "Date", ShortcutAction::insertDate("yyyy-MM-dd"), true)};
  }

  std::expected<void, MCPSocketError> start() { return server_.start(); }
  void stop() {
    server_.stop();
    // A failed write is logged by the store itself; the host has no one else to tell.
    (void)defaults_.flush();
  }
  MainQueue& mainQueue() { return mainQueue_; }

  void command(const std::string& line) {
    auto parsed = parseJson(line);
    if (!parsed || !parsed->is_object()) return reply({{"error", "not a JSON object"}});
    const Json& c = *parsed;
    const std::string cmd = c.value("cmd", "");
    try {
      if (cmd == "connect") {
        std::vector<MCPSpace> spaces;
        for (const auto& raw : c.at("spaces")) {
          if (auto space = mcpSpaceFromRawValue(raw.get<std::string>())) spaces.push_back(*space);
        }
        std::vector<MCPSpace> write;
        if (c.value("write", false)) write.push_back(MCPSpace::notebook);
        auto added = connections_.add(c.at("name").get<std::string>(), spaces, write, clock_.now());
        if (!added) return reply({{"error", added.error().description()}});
        return reply({{"id", added->id.string()}, {"tokenFile", connections_.tokenFilePath(added->id)}});
      }
      if (cmd == "revoke") {
        auto revoked = connections_.revoke(*Uuid::parse(c.at("id").get<std::string>()));
        if (!revoked) return reply({{"error", revoked.error().description()}});
      } else if (cmd == "switches") {
        connections_.setMeetingsEnabled(c.at("meetings").get<bool>());
        connections_.setMeetingsAttendees(c.at("attendees").get<bool>());
      } else if (cmd == "snippets") {
        data_.shortcuts.erase(data_.shortcuts.begin() + 1, data_.shortcuts.end());
        for (const auto& item : c.at("items")) {
          data_.shortcuts.emplace_back(*Uuid::parse(item.at("id").get<std::string>()), Shortcut::noKey,
                                       item.at("label").get<std::string>(),
                                       ShortcutAction::insertCustomText(item.at("text").get<std::string>()),
                                       item.value("enabled", true));
        }
      } else if (cmd == "meetings") {
        data_.meetings.clear();
        for (const auto& item : c.at("items")) {
          Meeting meeting;
          meeting.uid = item.at("uid").get<std::string>();
          meeting.title = item.at("title").get<std::string>();
          meeting.start = Date::fromUnix(item.at("start").get<double>());
          meeting.end = Date::fromUnix(item.at("end").get<double>());
          meeting.location = item.value("location", "");
          meeting.attendees = item.value("attendees", std::vector<std::string>{});
          meeting.date = item.at("date").get<std::string>();
          data_.meetings.push_back(std::move(meeting));
        }
      } else if (cmd == "promptFolders") {
        data_.promptFolders = c.at("paths").get<std::vector<std::string>>();
      } else if (cmd == "failSaves") {
        ops_.failRenames = c.at("on").get<bool>();
      } else if (cmd == "crashDuringAdd") {
        data_.crashDuringAdd = c.value("after", false);
      } else if (cmd == "activity") {
        Json entries = Json::array();
        for (const auto& entry : activity_.entries()) entries.push_back(Json::parse(entry.toJson().dump()));
        return reply({{"entries", entries}});
      } else if (cmd == "notebook") {
        Json names = Json::array();
        Json texts = Json::array();
        for (const auto& [day, entries] : notebook_.entries()) {
          for (const auto& entry : entries) {
            names.push_back(mcpFileName(entry));
            texts.push_back(entry.text);
          }
        }
        return reply({{"names", names}, {"texts", texts}});
      } else {
        return reply({{"error", "unknown command"}});
      }
    } catch (const std::exception& error) {
      return reply({{"error", error.what()}});
    }
    reply(Json::object());
  }

 private:
  // Application state is read on the main thread, as the application does;
  // an abandoned hop (the host is stopping) gives the empty value.
  template <class F>
  auto onMain(F&& work) -> std::remove_cvref_t<std::invoke_result_t<F&>> {
    return mainQueue_.syncResult(std::forward<F>(work)).value_or(std::remove_cvref_t<std::invoke_result_t<F&>>{});
  }

  MCPService::Spaces spaces() {
    return {
        {MCPSpace::notebook,
         notebookIndex_.source([this](const std::function<void()>& work) { return mainQueue_.sync(work); },
             [this](const NotebookEntry& entry) -> MCPSourceResult<bool> {
               auto added = mainQueue_.syncResult([&]() -> MCPSourceResult<bool> {
                 // As if the application were killed: nothing more is saved.
                 if (data_.crashDuringAdd == false) std::_Exit(3);
                 if (notebookIndex_.contains(mcpFileName(entry))) return false;
                 if (auto saved = notebook_.appendEntry(entry); !saved) {
                   return std::unexpected(MCPSourceError{saved.error().description()});
                 }
                 if (data_.crashDuringAdd == true) std::_Exit(3);
                 return true;
               });
               if (!added) return std::unexpected(MCPSourceError{"the application is stopping"});
               return *added;
             })},
        {MCPSpace::snippets, SnippetSpace::source([this](const auto& visit) {
           return onMain([&] {
             visit(data_.shortcuts);
             return true;
           });
         })},
        {MCPSpace::prompts, scanner_.source()},
        {MCPSpace::meetings,
         MeetingSpace::source([this] { return onMain([this] { return data_.meetings; }); },
                              [this] { return onMain([this] { return connections_.meetingsAttendees(); }); })},
    };
  }

  const Paths& paths_;
  PlistUserDefaults defaults_;
  SystemClock clock_;
  QtMainQueue mainQueue_;
  NullWidgetCenter widgets_;
  SwitchableFileOps ops_;
  AppData data_;
  NotebookStore notebook_;
  NotebookReadIndex notebookIndex_{notebook_};
  MCPConnectionStore connections_;
  MCPActivityLog activity_;
  MCPRequestReceipts receipts_;
  SkillScanner scanner_;
  MCPService service_;
  MCPSocketServer server_;
};

}  // namespace
}  // namespace wf

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  const wf::Paths paths = wf::Paths::fromProcessEnvironment();
  wf::Host host(paths);
  if (auto started = host.start(); !started) {
    std::fprintf(stderr, "bridge_test_host: %s\n", started.error().description().c_str());
    return 1;
  }
  wf::reply({{"ready", true}, {"socket", wf::relaySocketPath(paths)}});

  wf::readControlLines(host.mainQueue(), [&host](const std::string& line) { host.command(line); });

  int status = app.exec();
  host.stop();
  return status;
}
