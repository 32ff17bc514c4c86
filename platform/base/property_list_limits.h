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

// More keys than this in any one XML dictionary are refused. libplist's XML
// reader files each key of a dictionary in a table of chains, and keys
// chosen to share a chain make a dictionary cost it the square of its
// keys. The cost is per dictionary, so the value bound alone leaves it
// free: 2^19 such keys took it 54 seconds in dictionaries of 65,536 keys,
// 7 in dictionaries of 16,384, and one to two in dictionaries of 4,096,
// two or three times what keys spread over the chains take (and less
// than our own values for them add). The largest dictionaries our files
// hold (colour files, an earlier edition's preferences, the settings
// domain) have tens of keys, a few hundred at most. The binary reader
// keeps no such table.
inline constexpr std::size_t maxXmlDictionaryKeys = 4096;

// The bytes libplist's XML reader may move to decode the character
// references (&amp;, &#65; ...) of texts. It decodes each in place and
// moves the rest of its text forward, so a text of many references costs
// it their number times its length: 400,000 references in 2 MB took it 7
// seconds, and a settings file of 64 MiB could take hours. Counted, for
// each reference, as the bytes from it to the end of its text (up to the
// next tag, comment or CDATA section). 256 MiB take it a few
// milliseconds; a text as our files hold them, short with a few
// references, moves a few kilobytes.
inline constexpr std::size_t maxXmlReferenceShiftBytes = std::size_t{1} << 28;

// The bytes of text, data and keys a binary list may hold once read, as a
// multiple of the file's size, counting a shared object at each place it
// is referred to: libplist and then our own values copy it at every place,
// so 128 KiB of data referred to from 20,000 places, a file of 151 KB,
// would otherwise fill gigabytes. Without shared objects a file holds at
// most one and a half times its size (UTF-16 text grows as UTF-8); files
// whose writer shares keys and strings, as Apple's does, hold a few times
// theirs, so sixteen leaves every real file far within it. Bounded by the
// caps files are read under, a theme (256 KiB) holds at most 4 MiB and a
// defaults file (64 MiB) 1 GiB.
inline constexpr std::size_t maxPropertyListBytesPerFileByte = 16;
// However small the file, it may hold this much: a few hundred bytes that
// list one long path a hundred times are no threat, and a megabyte copied
// twice costs nothing worth refusing a file for.
inline constexpr std::size_t minPropertyListBytesBound = std::size_t{1} << 20;

// No larger than libplist can take (its sizes are 32 bits). Binary form
// ("bplist00"): the trailer, offset table and every reference are in
// range, every object's data, text and references lie before the offset
// table, there are no more objects than the file can hold, no container
// contains itself, and the values reached from the top object, and the
// bytes they hold, are within the limits above. XML form (which has no
// shared objects): elements are nested no deeper than the depth limit
// (with room for the plist element and a leaf), there are no more
// elements besides the plist element than the value limit (a dictionary
// counts itself, each key and each value, as in the binary form), no
// dictionary holds more keys than its limit, and the references in texts
// move no more bytes than theirs. Nothing else about the bytes is judged
// here; libplist still parses them.
[[nodiscard]] std::expected<void, PropertyListError> checkPropertyListLimits(std::string_view bytes);

}  // namespace wf
