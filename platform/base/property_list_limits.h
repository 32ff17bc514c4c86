#pragma once
// What a property list may be before its bytes go to libplist. libplist
// reads nesting by recursion, checks each binary object against every
// object above it and reads a shared binary object anew at each reference,
// so a small crafted file (tens of thousands of nested arrays, or arrays
// that each refer twice to the next) stalls it for seconds, exhausts
// memory or overflows the stack before our own checks see a value. These
// checks are linear in the file's size and never recurse.
#include <cstddef>
#include <expected>
#include <string_view>

#include "platform/base/property_list.h"

namespace wf {

// Deeper nesting than this is refused: the top level is at depth 0, and
// no value may sit deeper than this.
inline constexpr int maxPropertyListDepth = 512;

// More values than this (counting a shared binary object at each place it
// is referred to) are refused.
inline constexpr std::size_t maxPropertyListValues = std::size_t{1} << 20;

// Binary form ("bplist00"): the trailer, offset table and every reference
// are in range, there are no more objects than the file can hold, no
// container contains itself, and the values reached from the top object
// are within the limits above. XML form: elements are nested no deeper
// than the depth limit (with room for the plist element and a leaf).
// Nothing else about the bytes is judged here; libplist still parses them.
[[nodiscard]] std::expected<void, PropertyListError> checkPropertyListLimits(std::string_view bytes);

}  // namespace wf
