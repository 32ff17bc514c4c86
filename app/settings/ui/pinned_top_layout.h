#pragma once
// A layout of exactly two items: the first gets its natural height at the
// top, the second fills what is left below it after `spacing`, but never
// less than `minFill` (in a window too short for both it reaches below the
// bottom edge). With any other number of items nothing is placed.
#include <QLayout>
#include <vector>

namespace wf {

class PinnedTopLayout final : public QLayout {
 public:
  PinnedTopLayout(int spacing, int minFill, QWidget* parent = nullptr);
  ~PinnedTopLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  // The section asks for its natural height but may be given less: the
  // second item then reaches below the bottom edge.
  QSize minimumSize() const override { return {0, 0}; }
  void setGeometry(const QRect& rect) override;

 private:
  // The first item's height at `width`.
  int topHeight(int width) const;

  int spacing_;
  int minFill_;
  std::vector<QLayoutItem*> items_;
};

}  // namespace wf
