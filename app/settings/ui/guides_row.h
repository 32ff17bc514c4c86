#pragma once
// The link row to the maker's guides: "Guides and tips" over a caption, an
// arrow at the trailing edge; a click anywhere on the row opens the address.
//
// Main thread only.
#include <QWidget>
#include <functional>
#include <string>

namespace wf {

class GuidesRow final : public QWidget {
 public:
  GuidesRow(std::string address, std::function<void(const std::string&)> open, QWidget* parent = nullptr);

  // What a click does.
  void activate() { open_(address_); }

 protected:
  // The press is taken, so the release comes here too.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::string address_;
  std::function<void(const std::string&)> open_;
};

}  // namespace wf
