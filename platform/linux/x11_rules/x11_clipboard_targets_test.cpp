/*
 * Checks both clipboard rules with plain numbers and names, so no X server is needed.
 */
#include "platform/linux/x11_rules/x11_clipboard_targets.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(X11ClipboardTargets, ProtocolTargetsAreNotData) {
  for (const char* meta : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE", "INSERT_SELECTION",
                           "INSERT_PROPERTY"})
    EXPECT_TRUE(X11ClipboardTargets::isMetaTarget(meta)) << meta;
  // The lowercase "targets" shows that the comparison is case-sensitive; the other names are
  // ordinary data formats.
  for (const char* data : {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8", "text/html",
                           "image/png", "targets"})
    EXPECT_FALSE(X11ClipboardTargets::isMetaTarget(data)) << data;
}

TEST(X11ClipboardTargets, APasteIsReadByTheFocusedClientAskingForData) {
  // The low 21 bits number a client's own windows, and the bits above them identify the client.
  constexpr std::uint32_t mask = 0x001FFFFF;
  constexpr std::uint32_t targetWindow = 0x00A00007;  // the focused application's window
  struct Case {
    const char* name;
    const char* target;
    std::uint32_t requestor;
    std::optional<std::uint32_t> focus;
    bool read;
  };
  // The 0x01200004 requestor appears three times with only the focus changing: it is refused while
  // another client's window has the focus, and accepted when the focus is absent or 1, which names
  // no particular window.
  const Case cases[] = {
      {"the focused window asks for text", "UTF8_STRING", targetWindow, targetWindow, true},
      {"another window of the same client asks", "text/plain;charset=utf-8", 0x00A00123, targetWindow, true},
      {"the list of formats is no read", "TARGETS", targetWindow, targetWindow, false},
      {"a clipboard manager's client asks", "UTF8_STRING", 0x01200004, targetWindow, false},
      {"focus unknown: any client", "UTF8_STRING", 0x01200004, std::nullopt, true},
      {"focus follows the pointer: any client", "UTF8_STRING", 0x01200004, 1u, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(X11ClipboardTargets::isPasteRead(c.target, c.requestor, c.focus, mask), c.read) << c.name;
}

}  // namespace
}  // namespace wf
