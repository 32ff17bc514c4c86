#pragma once
// Path text: joining, the containing folder and the last component, by the
// slashes alone (nothing here touches the file system).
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

}  // namespace wf
