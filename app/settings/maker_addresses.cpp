/*
 * Reads the maker's addresses from the user defaults and works out where the installed guide is
 * when none is stored.
 */
#include "app/settings/maker_addresses.h"

#include <filesystem>

#include "platform/base/file_path.h"
#include "platform/base/program_path.h"

namespace wf {

namespace {

// Turns an empty stored text into none, so that it cannot hide the default or pass for a real
// address.
std::optional<std::string> nonEmpty(const UserDefaults& defaults, std::string_view key) {
  std::optional<std::string> value = defaults.string(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string MakerAddresses::guidesPageAddressBeside(std::string_view programPath) {
  // The path is tidied as text only, without looking at the disk, so the guide need not exist.
  const std::filesystem::path guide =
      std::filesystem::path(parentFolder(programPath)) / WF_GUIDE_FROM_PROGRAM_FOLDER;
  return fileAddress(guide.lexically_normal().string());
}

std::string MakerAddresses::defaultGuidesPageAddress() {
  if (auto program = runningProgramPath()) return guidesPageAddressBeside(*program);
  return fileAddress(WF_INSTALLED_GUIDE);
}

MakerAddresses MakerAddresses::read(const UserDefaults& defaults) {
  // The argument of value_or is evaluated first, so the default is worked out even when an address
  // is stored.
  return {
      .guidesPageAddress = nonEmpty(defaults, guidesPageAddressKey).value_or(defaultGuidesPageAddress()),
      .aboutWebsiteAddress = nonEmpty(defaults, aboutWebsiteAddressKey),
      .supportMailAddress = nonEmpty(defaults, supportMailAddressKey),
  };
}

}  // namespace wf
