#include "platform/fake/in_memory_user_defaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace wf {
namespace {

TEST(InMemoryUserDefaults, RecordsFlushesAndWhatTheyMadeDurable) {
  InMemoryUserDefaults defaults({{"notebookMergeVersion", PropertyValue::integer(1)}});
  // What it started with counts as stored.
  EXPECT_EQ(defaults.durableValues().at("notebookMergeVersion"), PropertyValue::integer(1));

  defaults.setInteger("notebookMergeVersion", 2);
  EXPECT_EQ(defaults.durableValues().at("notebookMergeVersion"), PropertyValue::integer(1));
  ASSERT_TRUE(defaults.flush());
  EXPECT_EQ(defaults.flushCount(), 1);
  EXPECT_EQ(defaults.durableValues(), defaults.dictionaryRepresentation());

  // A failing flush says what it was told to and makes nothing durable.
  const auto noSpace = UserDefaultsFlushError::system(ENOSPC);
  defaults.setFlushError(noSpace);
  defaults.remove("notebookMergeVersion");
  EXPECT_EQ(defaults.flush(), std::unexpected(noSpace));
  EXPECT_EQ(defaults.flushCount(), 2);
  EXPECT_EQ(defaults.durableValues().at("notebookMergeVersion"), PropertyValue::integer(2));

  defaults.setFlushError(std::nullopt);
  ASSERT_TRUE(defaults.flush());
  EXPECT_TRUE(defaults.durableValues().empty());
}

TEST(UserDefaultsFlushError, DescriptionsSayWhatWentWrong) {
  EXPECT_EQ(UserDefaultsFlushError::system(ENOSPC).description(), std::strerror(ENOSPC));
  EXPECT_EQ(UserDefaultsFlushError::notEncodable("A date is not finite.").description(),
            "A date is not finite.");
  EXPECT_EQ(UserDefaultsFlushError::fileUnreadable().description(),
            "The settings file could not be read, so it is left as it is and not written over.");
}

}  // namespace
}  // namespace wf
