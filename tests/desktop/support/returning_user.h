#pragma once
// The application's places for a desktop test, as a person who has used it
// before has them: the XDG folders it reads and writes (configuration,
// data, cache, state) point at fresh folders inside `folder`, in this
// process's environment (the application started from here inherits it),
// and the welcome window counts as shown, so it does not take the keyboard
// at start.
#include <string>

namespace wf::test {

void becomeReturningUser(const std::string& folder);

}  // namespace wf::test
