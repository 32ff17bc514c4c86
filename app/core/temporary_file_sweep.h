#pragma once
// The temporary files a save leaves behind when the process is killed half
// way (".<name>.<hex>.tmp", as large as the file being saved) would pile up
// with every such kill. At start, once this process holds the one-instance
// lock and so nobody else is saving, they are removed from our own folders:
// the configuration folder, the data folder and the app group's container.
// Folders the user chose (meeting notes, prompts) are never swept.
#include <string>
#include <vector>

#include "platform/base/paths.h"

namespace wf {

struct TemporaryFileSweep {
  // The folders swept, in this order.
  static std::vector<std::string> folders(const Paths& paths);

  // Removes the leftovers, with one "[Wrenfold] " line for each folder that
  // had some. Call only while holding the instance lock.
  static void run(const Paths& paths);
};

}  // namespace wf
