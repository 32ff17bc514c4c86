#pragma once
// For a process that runs for long and now and then holds much for a short
// while (the widget decoding a large notebook): the allocator keeps what
// was freed for later use, so the process would stay as large as at its
// peak. This hands it back to the system.
namespace wf {

// Returns the allocator's free memory to the system where the C library
// offers a way; does nothing elsewhere.
void returnFreeMemoryToSystem();

}  // namespace wf
