#pragma once
// The address of the page a browser shows, as copied from its address bar:
// accepted only when it is an absolute http or https address (a scheme,
// "://" and a host, nothing blank or invisible inside). Whatever else the
// copy gave (the selection again, when the browser ignored Command-L; text
// typed into the bar) is no page address.
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// The copied text trimmed of white space and line breaks, when it is such
// an address.
std::optional<std::string> webPageAddress(std::string_view copied);

}  // namespace wf
