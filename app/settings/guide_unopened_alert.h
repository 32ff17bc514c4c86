#pragma once
// The alert "Guides and tips" raises when its page cannot be opened (no
// application here opens it, or the opener failed): it says where the
// guide is, so the person can open it another way.
#include <string>
#include <string_view>

namespace wf {

struct GuideUnopenedAlert {
  static constexpr std::string_view message = "Couldn't open the guide";

  // Names the guide's file for a "file:" address, else the address, on a
  // line of its own.
  static std::string informativeText(std::string_view guidesPageAddress);
};

}  // namespace wf
