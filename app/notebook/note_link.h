#pragma once
// The link a notebook row shows for the address of the page a note came
// from. The address was read from whatever the clipboard held, so it opens
// only when it is an absolute http or https address with a host; any other
// address that parses (file:, javascript:, an application's own scheme, a
// relative reference) is shown as text and never handed to the desktop. An
// address that does not parse shows nothing.
#include <optional>
#include <string>
#include <string_view>

namespace wf {

struct NoteLink {
  // The address's host name, as far as a line shows it (lineText): a host
  // of megabytes costs what a line shows of it wherever the label is
  // measured or drawn. For an address without one, its first 40
  // characters.
  std::string label;
  // The address, as far as a line shows it: the link's tooltip.
  std::string tooltip;
  // Whether a click opens the address.
  bool opens = false;

  friend bool operator==(const NoteLink&, const NoteLink&) = default;
};

// How many characters of a host-less address make its label.
inline constexpr std::size_t noteLinkLabelLength = 40;

// The link of `address`; none when it is not an address (empty, white space
// or control characters, characters no address holds, a broken percent
// escape, a malformed scheme).
std::optional<NoteLink> noteLink(std::string_view address);

}  // namespace wf
