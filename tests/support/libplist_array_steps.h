#pragma once
// How many array items libplist passes over to hand a reader the items of
// its arrays, for tests that a reader takes an array in one pass. A program
// that links wf_test_libplist_steps has its calls of libplist's two array
// accessors wrapped at link time (the linker's --wrap) to count them:
// libplist 2.2 walks a binary-parsed array from its start for each item
// asked for by position, so that costs the position plus one; each step of
// an array iterator, the last one that finds the end included, costs one.
#include <cstdint>

namespace wf::test {

// The steps counted since the program started, from every thread.
std::uint64_t libplistArraySteps();

}  // namespace wf::test
