#include "platform/base/file_path.h"

#include <gtest/gtest.h>

#include <string>

namespace wf {
namespace {

TEST(FilePath, TakesPathsApartAndTogetherByTheirSlashes) {
  struct Case {
    const char* name;
    std::string path;
    std::string parent;
    std::string last;
  };
  const Case cases[] = {
      {"absolute file", "/home/ada/notes.md", "/home/ada", "notes.md"},
      {"below the root", "/notes.md", "/", "notes.md"},
      {"bare name", "notes.md", ".", "notes.md"},
      {"relative", "a/b", "a", "b"},
      {"the root", "/", "/", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parentFolder(c.path), c.parent);
    EXPECT_EQ(lastPathComponent(c.path), c.last);
  }
  EXPECT_EQ(lastPathComponent("/home/ada/Prompts//"), "Prompts") << "trailing slashes are ignored";
  EXPECT_EQ(joinPath("/home/ada", "notes.md"), "/home/ada/notes.md");
  EXPECT_EQ(joinPath("/home/ada/", "notes.md"), "/home/ada/notes.md");
  EXPECT_EQ(joinPath("/", "notes.md"), "/notes.md");
  EXPECT_EQ(joinPath("", "notes.md"), "/notes.md");
}

}  // namespace
}  // namespace wf
