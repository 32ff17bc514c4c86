/*
 * Checks the path helpers with tables of named cases, then the address functions both separately
 * and as a round trip. The paths are plain text and need not exist, as nothing is opened.
 */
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
  // Covers each branch of parentFolder: no slash gives ".", a slash at index 0 gives "/", and any
  // other is cut before the last slash.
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
  // An empty folder yields a path below the root, not a relative name.
  EXPECT_EQ(joinPath("", "notes.md"), "/notes.md");
}

TEST(FilePath, EachComponentOfAFileAddressIsPercentEncoded) {
  EXPECT_EQ(fileAddress("/home/ada/Notes & Plans/2025-06-10 Standup #1.md"),
            "file:///home/ada/Notes%20%26%20Plans/2025-06-10%20Standup%20%231.md");
  // Encoding goes byte by byte, so the two UTF-8 bytes of one accented letter become two escapes.
  EXPECT_EQ(fileAddress("/tmp/\xC3\xA9t\xC3\xA9.md"), "file:///tmp/%C3%A9t%C3%A9.md");
  // Called directly, percentEncoded escapes the slash too; fileAddress keeps slashes only because
  // it splits on them first.
  EXPECT_EQ(percentEncoded("a-b_c.d~e/f?g"), "a-b_c.d~e%2Ff%3Fg");
}

TEST(FilePath, AFileAddressGivesBackThePathItNames) {
  // The bare root is included because it has no component text, only the slash that must survive
  // both directions.
  for (const std::string path : {"/home/ada/Notes & Plans/2025-06-10 Standup #1.md", "/tmp/\xC3\xA9t\xC3\xA9.md", "/"})
    EXPECT_EQ(filePathOfAddress(fileAddress(path)), path) << path;
  struct Case {
    const char* name;
    const char* address;
    std::optional<std::string> path;
  };
  // The accepted forms come first, then the refusals, one for each check: foreign host, missing
  // path, other scheme, cut escape, non-hexadecimal digits and NUL.
  const Case cases[] = {
      {"local host named", "file://localhost/usr/share/doc/guide.html", "/usr/share/doc/guide.html"},
      {"scheme in capitals", "FILE:///tmp/a%20b", "/tmp/a b"},
      {"lower-case escapes", "file:///tmp/%c3%a9", "/tmp/\xC3\xA9"},
      {"query and fragment", "file:///tmp/guide.html#meetings", "/tmp/guide.html"},
      {"another host", "file://example.com/tmp/a", std::nullopt},
      {"no path", "file://", std::nullopt},
      {"not a file", "https://example.com/guide.html", std::nullopt},
      {"cut escape", "file:///tmp/a%2", std::nullopt},
      {"not an escape", "file:///tmp/a%zz", std::nullopt},
      {"an encoded NUL", "file:///tmp/a%00b", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(filePathOfAddress(c.address), c.path) << c.name;
}

}  // namespace
}  // namespace wf
