#pragma once
// Filling fresh memory a small page at a time costs far more on some
// machines (virtual ones above all) than what is written into it: a large
// buffer about to be filled asks for large pages.
#include <cstddef>

namespace wf {

// Asks for large pages under the whole large pages that [data, data + size)
// holds; nothing for a buffer under two of them. Only advice: nothing
// changes without it.
void adviseLargePages(char* data, std::size_t size);

}  // namespace wf
