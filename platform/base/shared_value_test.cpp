/*
 * Tests sharing by comparing the addresses the holders dereference to, since equal values alone
 * would not show whether the storage is shared.
 */
#include "platform/base/shared_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wf {
namespace {

TEST(SharedValue, CopiesShareOneValueThatAnEditMakesItsOwn) {
  const SharedValue<std::string> notes(std::string(1000, 'x'));
  SharedValue<std::string> copy = notes;
  EXPECT_EQ(&*copy, &*notes);

  copy.edit() += "y";
  EXPECT_NE(&*copy, &*notes);
  EXPECT_EQ(*notes, std::string(1000, 'x'));
  EXPECT_EQ(*copy, std::string(1000, 'x') + "y");
}

TEST(SharedValue, ComparesAsTheValueSharedOrNot) {
  const SharedValue<std::vector<std::string>> names(std::vector<std::string>{"Ann", "Bo"});
  EXPECT_EQ(names, SharedValue<std::vector<std::string>>(std::vector<std::string>{"Ann", "Bo"}));
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_NE(names, SharedValue<std::vector<std::string>>());
  EXPECT_TRUE(SharedValue<std::vector<std::string>>()->empty());
  // A null owner is replaced by the shared empty value, so it can be read and compared like a
  // default-made one.
  EXPECT_EQ(SharedValue<std::string>(), SharedValue<std::string>(std::shared_ptr<const std::string>()));
}

TEST(SharedValue, APartSharedOutKeepsItsOwnerAlive) {
  struct Details {
    std::string title;
    std::string notes;
    bool operator==(const Details&) const = default;
  };
  SharedValue<std::string> notes;
  {
    const SharedValue<Details> details(Details{"Sync", "Agenda"});
    // The aliasing pointer refers to the member but counts references on the whole Details, so the
    // string outlives `details` when the block ends.
    notes = SharedValue<std::string>(std::shared_ptr<const std::string>(details.owner(), &details->notes));
    EXPECT_EQ(&*notes, &details->notes);
  }
  EXPECT_EQ(*notes, "Agenda");
}

}  // namespace
}  // namespace wf
