// Another program writing to the desktop's calendars, as a calendar program
// or a sync would: creates the events of an .ics file in a calendar, or
// replaces those that exist.
//
//   eds_event_writer <calendar-uid> <ics-file>
#include <exception>
#include <iostream>

#include "tests/support/eds_test_session.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: eds_event_writer <calendar-uid> <ics-file>\n";
    return 64;
  }
  try {
    wf::test::EdsTestSession::writeEvents(argv[1], wf::test::EdsTestSession::readText(argv[2]));
  } catch (const std::exception& error) {
    std::cerr << "eds_event_writer: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
