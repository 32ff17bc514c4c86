#pragma once
// The link row to the maker's guides: "Guides and tips" over a caption, an
// arrow at the trailing edge; a click anywhere on the row opens the address.
//
// Main thread only.
#include <QPushButton>
#include <functional>
#include <string>

namespace wf {

class GuidesRow final : public QPushButton {
 public:
  GuidesRow(std::string address, std::function<void(const std::string&)> open, QWidget* parent = nullptr);
};

}  // namespace wf
