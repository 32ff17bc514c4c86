#pragma once
// The calendar backend's starts of a calendar's view, seen by tests: a
// program that links wf_test_eds_view_starts has its calls of
// e_cal_client_view_start wrapped at link time (the linker's --wrap), so a
// test can count them, see which thread made them, and act just before the
// next one (pause the service, say).
#include <functional>
#include <thread>

namespace wf::test {

// Runs `action` once, on the thread that starts the next view, just before
// the view is started.
void beforeNextViewStart(std::function<void()> action);

// The views started (their starts begun, after the action above) since the
// program began, and the thread that began the last.
int viewStartsBegun();
std::thread::id lastViewStartThread();

}  // namespace wf::test
