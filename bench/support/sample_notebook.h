#pragma once
// Notebooks for benchmarks: realistic, deterministic content of any size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/notebook/notebook_file.h"
#include "platform/base/time_zone.h"

namespace wf::bench {

// Deterministic filler text of at least `length` bytes; moves `seed` on.
std::string filler(std::uint64_t& seed, std::size_t length);

// A notebook of `count` entries, twenty a day, with realistic texts: a few
// hundred bytes each, every third with a comment, most with a source.
NotebookDays makeNotebook(std::size_t count, const TimeZone& zone);

// A notebook of `count` long notes of `textBytes` bytes each (a saved
// article or page), twenty a day, each with a browser source.
NotebookDays makeNotebookOfLongNotes(std::size_t count, std::size_t textBytes, const TimeZone& zone);

}  // namespace wf::bench
