#pragma once
// The folders of a person who has used the application before, for a
// test that starts it as a user would: the XDG folders of this process
// (which the application inherits) inside `home`, and settings that say the
// welcome window was seen (it would take the focus), with any data values
// the person's earlier use left (a menu layout, ...), by key.
#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace wf::test {

void useReturningUsersFolders(TempDir& home, const std::map<std::string, std::string>& storedData = {});

}  // namespace wf::test
