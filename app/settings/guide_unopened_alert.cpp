#include "app/settings/guide_unopened_alert.h"

#include "platform/base/file_path.h"

namespace wf {

std::string GuideUnopenedAlert::informativeText(std::string_view guidesPageAddress) {
  // The path or address on a line of its own, whole where the alert can
  // hold it, with nothing after it that could be taken for part of it.
  if (auto path = filePathOfAddress(guidesPageAddress))
    return "The guide is the file\n" + *path + "\nOpen it in a web browser.";
  return "The guide is at\n" + std::string(guidesPageAddress) + "\nOpen it in a web browser.";
}

}  // namespace wf
