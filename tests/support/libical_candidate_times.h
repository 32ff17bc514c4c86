#pragma once
// How many candidate times libical tries as it iterates a recurrence rule,
// for tests that hold what the calendar backend charges a rule against
// what libical does for it. libical 3.0, built with ICU, sets the date of an
// ICU calendar once for each candidate time it tries (each step of its
// iterator, the searches inside a step included); a program that links
// wf_test_libical_candidates defines that ICU function itself, counting
// each call made by libical (or anything else) on the thread of a living
// WorkMeter as a step of that meter, and hands the call on to ICU.
namespace wf::test {

// True once a call has gone through the counting definition: the count is
// known to be taken (the program exports it, and libical resolves to it).
bool libicalCandidateTimesCounted();

}  // namespace wf::test
