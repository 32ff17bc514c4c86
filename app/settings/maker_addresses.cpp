#include "app/settings/maker_addresses.h"

namespace wf {

namespace {

std::optional<std::string> nonEmpty(const UserDefaults& defaults, std::string_view key) {
  std::optional<std::string> value = defaults.string(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string_view MakerAddresses::defaultGuidesPageAddress() { return WF_GUIDES_PAGE_ADDRESS; }

MakerAddresses MakerAddresses::read(const UserDefaults& defaults) {
  return {
      .guidesPageAddress =
          nonEmpty(defaults, guidesPageAddressKey).value_or(std::string(defaultGuidesPageAddress())),
      .aboutWebsiteAddress = nonEmpty(defaults, aboutWebsiteAddressKey),
      .supportMailAddress = nonEmpty(defaults, supportMailAddressKey),
  };
}

}  // namespace wf
