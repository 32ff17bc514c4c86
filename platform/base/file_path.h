#pragma once
// Path text: joining, the containing folder and the last component, by the
// slashes alone, and a path's "file://" address (nothing here touches the
// file system).
#include <optional>
#include <string>
#include <string_view>

namespace wf {

// `folder` + "/" + `name`, without doubling a slash `folder` ends with.
std::string joinPath(std::string_view folder, std::string_view name);

// The folder holding `path`: everything before its last slash, "/" for a name
// right below the root, and "." for a bare name (as dirname(3) has it).
std::string parentFolder(std::string_view path);

// The last component of `path`, trailing slashes ignored; "/" for the root.
std::string lastPathComponent(std::string_view path);

// Every byte outside the unreserved set of addresses (letters, digits,
// "-", ".", "_", "~") as %XX, in upper-case hexadecimal.
std::string percentEncoded(std::string_view text);

// The "file://" address of an absolute path, each component
// percent-encoded, for opening the file with its default application.
std::string fileAddress(std::string_view absolutePath);

// The absolute path a "file:" address names (empty or "localhost" host,
// %XX decoded, any query or fragment left out); none for any other address, or one whose path is not
// absolute or holds a malformed escape or an encoded NUL.
std::optional<std::string> filePathOfAddress(std::string_view address);

}  // namespace wf
