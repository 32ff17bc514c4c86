#pragma once
// Binary property lists laid out object by object, for tests of what a
// reader must refuse: shapes no writer of ours makes, such as one object
// referred to from many places.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wf::test {

// `value` as `size` big-endian bytes.
std::string bigEndian(std::uint64_t value, int size);

// An object's marker: the type in the high nibble and the count in the low
// one, or from 15 on after it as a four-byte integer object.
std::string binaryPlistMarker(unsigned type, std::uint64_t count);

// The objects, each given whole (marker, then its references or its
// bytes), in order with object 0 the top; offsets take four bytes and
// references `referenceSize`.
std::string binaryPlist(const std::vector<std::string>& objects, int referenceSize);

// A data object of `size` bytes, each 0x7F.
std::string binaryPlistData(std::size_t size);

// A top array referring `times` times, in one byte each, to `object`.
std::string binaryPlistReferringTo(const std::string& object, std::size_t times);

// A colour file in the shape iTerm2 writes: "Ansi 0 Color" to "Ansi 15
// Color", "Background Color" and "Foreground Color", each a dictionary of
// red, green and blue components (keys shared, every component its own
// real), and, when `sharedReferences` is not zero, under "Extra" one more
// array referring that many times, in one byte each, to one shared true.
std::string binaryColourFile(std::size_t sharedReferences);

}  // namespace wf::test
