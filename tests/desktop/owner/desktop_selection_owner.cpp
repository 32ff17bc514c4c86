// Another program's selection, for desktop tests and benchmarks: a plain
// Xlib client that owns the clipboard or the primary selection, lists the
// targets it is given, and answers requests for them as told: at once,
// never (as a program that hangs while it owns the selection), or in
// chunks that trickle in without end. Every line it prints starts with the
// CLOCK_MONOTONIC time in nanoseconds:
//
//   <ns> ready <window id>       it owns the selection
//   <ns> request <target>        a request arrived (TARGETS included)
//   <ns> chunk <n>               the n-th chunk of a trickle was written
//   <ns> requestor gone          a chunk's requestor window went away
//   <ns> lost                    another program took the selection
//   <ns> done <command>          after each command below
//
// Commands on standard input, one per line: "sync" (every request the
// server sent before it has been logged), "claim" (owns the selection
// again: a new copy). End of input ends it.
//
// Options:
//   --selection CLIPBOARD|PRIMARY     which selection (CLIPBOARD)
//   --offer TARGET TEXT               a target and its bytes
//   --offer-hex TARGET HEX            the same, the bytes in hexadecimal
//   --offer-large TARGET BYTES        BYTES bytes of a repeated pattern
//   --formats N                       N more targets, application/x-wrenfold-test-<i>
//   --refuse TARGET                   listed, but every request refused
//   --silent                          answers TARGETS only
//   --trickle MS                      answers in chunks, one every MS, never the last,
//                                     announcing a gigabyte
//   --chunk BYTES                     answers longer than BYTES go in chunks of BYTES (4096)
//   --class NAME                      a shown window of this class (a browser's, say)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

long long nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void say(const std::string& line) {
  std::printf("%lld %s\n", nowNs(), line.c_str());
  std::fflush(stdout);
}

std::string fromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return bytes;
}

struct Offer {
  std::string target;
  std::string bytes;
  bool refused = false;
};

// A transfer in chunks to one requestor's property.
struct Transfer {
  Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  std::string bytes;  // what is left (trickles never run out)
  bool trickle = false;
  int chunks = 0;
  bool ready = false;  // the requestor took the last chunk
  long long dueNs = 0;
};

Display* display = nullptr;
bool gone = false;

int onError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow) gone = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string selectionName = "CLIPBOARD";
  std::vector<Offer> offers;
  bool silent = false;
  int trickleMs = 0;
  std::size_t chunk = 4096;
  std::string windowClass;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--silent") {
      silent = true;
      continue;
    }
    if (i + 1 >= argc) break;
    const std::string value = argv[++i];
    if (option.starts_with("--offer")) {
      if (i + 1 >= argc) break;
      const std::string given = argv[++i];
      std::string bytes = given;
      if (option == "--offer-hex") bytes = fromHex(given);
      if (option == "--offer-large") {
        bytes.assign(std::size_t(std::atol(given.c_str())), '\0');
        for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = char('a' + b % 26);
      }
      offers.push_back({value, bytes});
    } else if (option == "--selection") {
      selectionName = value;
    } else if (option == "--formats") {
      for (int n = 0; n < std::atoi(value.c_str()); ++n)
        offers.push_back({"application/x-wrenfold-test-" + std::to_string(n), "format " + std::to_string(n)});
    } else if (option == "--refuse") offers.push_back({value, {}, true});
    else if (option == "--trickle") trickleMs = std::atoi(value.c_str());
    else if (option == "--chunk") chunk = std::size_t(std::atol(value.c_str()));
    else if (option == "--class") windowClass = value;
  }

  display = XOpenDisplay(nullptr);
  if (!display) return 1;
  XSetErrorHandler(onError);
  const Window root = DefaultRootWindow(display);
  const Atom selection = XInternAtom(display, selectionName.c_str(), False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom timestamp = XInternAtom(display, "TIMESTAMP", False);
  const Atom incr = XInternAtom(display, "INCR", False);

  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const bool shown = !windowClass.empty();
  const Window window = XCreateWindow(display, root, 0, 0, shown ? 320 : 1, shown ? 200 : 1, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWEventMask, &attributes);
  if (shown) {
    XClassHint hint{windowClass.data(), windowClass.data()};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, "Wrenfold desktop selection owner");
    XMapWindow(display, window);
  }

  // The server's time, from a property change of our own.
  auto serverTime = [&] {
    const Atom stamp = XInternAtom(display, "_WRENFOLD_OWNER_TIME", False);
    XChangeProperty(display, window, stamp, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
  };
  Time claimed = 0;
  auto claim = [&] {
    claimed = serverTime();
    XSetSelectionOwner(display, selection, window, claimed);
    return XGetSelectionOwner(display, selection) == window;
  };
  if (!claim()) return 2;
  say("ready " + std::to_string(window));

  std::vector<Atom> listed = {targets, timestamp};
  std::map<Atom, const Offer*> offered;
  for (const auto& offer : offers) {
    const Atom atom = XInternAtom(display, offer.target.c_str(), False);
    listed.push_back(atom);
    offered[atom] = &offer;
  }

  std::vector<Transfer> transfers;
  auto writeChunk = [&](Transfer& transfer) {
    std::string piece;
    if (transfer.trickle) {
      piece = "0123456789abcdef";
    } else {
      piece = transfer.bytes.substr(0, chunk);
      transfer.bytes.erase(0, piece.size());
    }
    gone = false;
    XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(piece.data()), int(piece.size()));
    XSync(display, False);
    if (gone) {
      say("requestor gone");
      transfer.requestor = 0;
      return;
    }
    ++transfer.chunks;
    if (transfer.trickle) say("chunk " + std::to_string(transfer.chunks));
    // The empty chunk after the last one ends the transfer.
    if (!transfer.trickle && piece.empty()) transfer.requestor = 0;
  };

  auto answer = [&](const XSelectionRequestEvent& request) {
    XSelectionEvent notice{};
    notice.type = SelectionNotify;
    notice.display = display;
    notice.requestor = request.requestor;
    notice.selection = request.selection;
    notice.target = request.target;
    notice.time = request.time;
    notice.property = None;
    const Atom property = request.property == None ? request.target : request.property;
    char* name = XGetAtomName(display, request.target);
    say(std::string("request ") + (name ? name : "?"));
    if (name) XFree(name);
    if (request.target == targets) {
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(listed.data()), int(listed.size()));
      notice.property = property;
    } else if (request.target == timestamp) {
      const long time = long(claimed);
      XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&time), 1);
      notice.property = property;
    } else if (auto found = offered.find(request.target); found != offered.end() && !found->second->refused) {
      if (silent) return;
      const std::string& bytes = found->second->bytes;
      if (trickleMs > 0 || bytes.size() > chunk) {
        // A trickle announces a large answer (the size is a lower bound).
        const long size = trickleMs > 0 ? 1L << 30 : long(bytes.size());
        XSelectInput(display, request.requestor, PropertyChangeMask | StructureNotifyMask);
        XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        transfers.push_back({request.requestor, property, request.target, bytes, trickleMs > 0, 0, false, 0});
      } else {
        XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
      }
      notice.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&notice));
    XFlush(display);
  };

  auto handleEvents = [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) {
        answer(event.xselectionrequest);
      } else if (event.type == SelectionClear) {
        say("lost");
      } else if (event.type == DestroyNotify) {
        // A requestor that gave up on a transfer.
        for (auto& transfer : transfers)
          if (transfer.requestor == event.xdestroywindow.window) {
            say("requestor gone");
            transfer.requestor = 0;
          }
      } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
        // The requestor took a chunk (or the INCR notice): the next one.
        for (auto& transfer : transfers)
          if (transfer.requestor == event.xproperty.window && transfer.property == event.xproperty.atom) {
            transfer.ready = true;
            transfer.dueNs = nowNs() + (transfer.trickle ? (long long)trickleMs * 1000000 : 0);
          }
      }
    }
  };

  std::string input;
  for (;;) {
    handleEvents();
    long long nextNs = -1;
    for (auto& transfer : transfers) {
      if (!transfer.requestor || !transfer.ready) continue;
      if (nowNs() >= transfer.dueNs) {
        transfer.ready = false;
        writeChunk(transfer);
      } else if (nextNs < 0 || transfer.dueNs < nextNs) {
        nextNs = transfer.dueNs;
      }
    }
    std::erase_if(transfers, [](const Transfer& t) { return !t.requestor; });
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int timeout = nextNs < 0 ? -1 : int(std::max(0LL, (nextNs - nowNs()) / 1000000 + 1));
    if (XPending(display) > 0) continue;
    if (::poll(fds, 2, timeout) < 0) continue;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;
      input.append(buffer, std::size_t(n));
      for (auto end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
        const std::string command = input.substr(0, end);
        input.erase(0, end + 1);
        if (command == "sync") {
          XSync(display, False);
          handleEvents();
        } else if (command == "claim") {
          claim();
        }
        say("done " + command);
      }
    }
  }
  XCloseDisplay(display);
  return 0;
}
