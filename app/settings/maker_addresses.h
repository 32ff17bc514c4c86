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
  // The guide page installed with the running program (the one installed
  // at the configured place when the program's path cannot be read).
  static std::string defaultGuidesPageAddress();
  // The guide page beside a program at `programPath`: where installing, and
  // the build, put it relative to the program's folder.
  static std::string guidesPageAddressBeside(std::string_view programPath);
};

}  // namespace wf
