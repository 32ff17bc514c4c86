/*
 * Checks which addresses give a link, what its label and tooltip hold, and whether it opens.
 * Results are compared as whole values, so a wrong label fails a case even when the link rightly
 * stays closed.
 */
#include "app/notebook/note_link.h"

#include <gtest/gtest.h>

#include "platform/base/text.h"

namespace wf {
namespace {

TEST(NoteLink, OpensOnlyAbsoluteWebAddresses) {
  struct Case {
    const char* name;
    std::string address;
    std::optional<NoteLink> link;
  };
  // 55 ASCII characters, so substr(0, 40) is also the first forty characters and ends after
  // "Research". The third slash leaves the host empty, which is why the label comes from the
  // address.
  const std::string longFile = "file:///Users/someone/Documents/Research/2026/notes.pdf";
  // "1http" stands before a colon that precedes any slash, so it is taken as a scheme and refused
  // for its leading digit. "https:/path" has one slash, hence no authority and no host.
  const Case cases[] = {
      {"https", "https://www.example.org/articles/1?x=2#top",
       NoteLink{"www.example.org", "https://www.example.org/articles/1?x=2#top", true}},
      {"http with user and port", "HTTP://me@Example.org:8080/",
       NoteLink{"Example.org", "HTTP://me@Example.org:8080/", true}},
      {"an IPv6 host", "http://[::1]:3000/", NoteLink{"::1", "http://[::1]:3000/", true}},
      {"a non-ASCII path", "https://de.wikipedia.org/wiki/Straße",
       NoteLink{"de.wikipedia.org", "https://de.wikipedia.org/wiki/Straße", true}},
      {"a file address shows its first forty characters", longFile,
       NoteLink{longFile.substr(0, 40), longFile, false}},
      {"javascript is shown, never opened", "javascript:alert(1)",
       NoteLink{"javascript:alert(1)", "javascript:alert(1)", false}},
      {"an application's own scheme with a host", "slack://channel/42", NoteLink{"channel", "slack://channel/42", false}},
      {"a relative reference", "example.org/page", NoteLink{"example.org/page", "example.org/page", false}},
      {"a web scheme without a host", "https:/path", NoteLink{"https:/path", "https:/path", false}},
      {"spaces", "https://example.org/a b", std::nullopt},
      {"a broken percent escape", "https://example.org/%zz", std::nullopt},
      {"angle brackets", "https://example.org/<script>", std::nullopt},
      {"a malformed scheme", "1http://example.org", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(noteLink(c.address), c.link);
  }
}

TEST(NoteLink, LabelsCountCharactersNotBytes) {
  // Without "//" there is no host, so the label is cut from the address: "x:" and 38 two-byte
  // letters make 40 characters in 78 bytes.
  std::string address = "x:";
  for (int i = 0; i < 45; ++i) address += "\xC3\xA9";  // é
  auto link = noteLink(address);
  ASSERT_TRUE(link);
  std::string expected = "x:";
  for (int i = 0; i < 38; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(link->label, expected);
}

// A host is whatever the address holds: an address of megabytes labels
// the link and its tooltip with what a line shows of its host and of it.
TEST(NoteLink, AHostOfMegabytesLabelsTheLinkWithALinesWorth) {
  std::string host;
  while (host.size() < 2'000'000) host += "mirror-";
  const std::string address = "https://" + host + "example.org/page";
  // The expected texts come from lineText itself, so this fixes what is shortened, not where the
  // cut falls.
  EXPECT_EQ(noteLink(address), (NoteLink{lineText(host + "example.org"), lineText(address), true}));
}

}  // namespace
}  // namespace wf
