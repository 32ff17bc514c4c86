#pragma once
// The folders of a person who has used the application before, for a
// test that starts it as a user would: the XDG folders of this process
// (which the application inherits) inside `home`, and settings that say the
// welcome window was seen (it would take the focus).
#include "tests/support/temp_dir.h"

namespace wf::test {

void useReturningUsersFolders(TempDir& home);

}  // namespace wf::test
