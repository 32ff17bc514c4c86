#pragma once
// Which clipboard targets of X11 carry data. An owner lists the formats it
// offers under TARGETS, and that list names the protocol's own targets
// too (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, and the side-effect
// targets DELETE, INSERT_SELECTION, INSERT_PROPERTY); a snapshot that kept
// them would write them back as data, and a request for them is no read of
// our data.
//
// A paste is read by the application that has the keyboard focus. A
// clipboard manager fetches the data of every new owner at once, from a
// client of its own; counting that as the paste being read would put the
// user's contents back before the target asked. Windows of one X client
// share the bits of their ids outside the server's resource mask.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wf {

struct X11ClipboardTargets {
  static bool isMetaTarget(std::string_view target);

  // Whether a request for `target` from window `requestor` reads our data
  // for the paste: a data target, from the client of the focused window
  // (any client when the focus is unknown).
  static bool isPasteRead(std::string_view target, std::uint32_t requestor,
                          std::optional<std::uint32_t> focusWindow, std::uint32_t resourceMask);
};

}  // namespace wf
