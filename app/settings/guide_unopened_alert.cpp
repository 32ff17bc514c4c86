#include "app/settings/guide_unopened_alert.h"

#include "platform/base/file_path.h"

namespace wf {

std::string GuideUnopenedAlert::informativeText(std::string_view guidesPageAddress) {
  if (auto path = filePathOfAddress(guidesPageAddress))
    return "The guide is the file " + *path + ". Open it in a web browser.";
  return "The guide is at " + std::string(guidesPageAddress) + ". Open it in a web browser.";
}

}  // namespace wf
