#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace wf {

// The bytes an unprivileged user may still write on the volume of `path`,
// or of its nearest existing parent folder when `path` does not exist yet;
// none when that cannot be read.
std::optional<std::int64_t> availableDiskCapacity(std::string path);

}  // namespace wf
