#pragma once
// The maker's addresses the settings window links to, read from the user
// defaults: the guides page (with a default: the guide installed beside the
// program), the website and the support mail address (none by default; their
// About rows are left out while unset).
#include <optional>
#include <string>
#include <string_view>

#include "platform/user_defaults.h"

namespace wf {

struct MakerAddresses {
  static constexpr std::string_view guidesPageAddressKey = "guidesPageAddress";
  static constexpr std::string_view aboutWebsiteAddressKey = "aboutWebsiteAddress";
  static constexpr std::string_view supportMailAddressKey = "supportMailAddress";

  std::string guidesPageAddress;
  std::optional<std::string> aboutWebsiteAddress;
  std::optional<std::string> supportMailAddress;

  // An empty stored text counts as unset.
  static MakerAddresses read(const UserDefaults& defaults);
  // The installed guide.
  static std::string_view defaultGuidesPageAddress();
};

}  // namespace wf
