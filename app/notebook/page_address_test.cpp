/*
 * Runs webPageAddress over a table of copied texts and compares the whole optional, so a case
 * fails on a wrong verdict as well as on an address changed beyond trimming.
 */
#include "app/notebook/page_address.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(WebPageAddress, OnlyAbsoluteHttpAndHttpsAddressesAreAccepted) {
  struct Case {
    const char* name;
    std::string copied;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"https", "https://example.com/a?b=c#d", "https://example.com/a?b=c#d"},
      {"http with a port", "http://localhost:8080", "http://localhost:8080"},
      {"scheme in capitals", "HTTPS://Example.com", "HTTPS://Example.com"},
      {"line break around it", "\nhttps://example.com/\n", "https://example.com/"},
      {"user and IPv6 host", "https://me@[::1]:8443/x", "https://me@[::1]:8443/x"},
      {"the selection again", "Some selected words", std::nullopt},
      {"a search typed into the bar", "how to http://x", std::nullopt},
      {"space inside", "https://example.com/a b", std::nullopt},
      {"no host", "https:///path", std::nullopt},
      {"only a port", "https://:80/", std::nullopt},
      {"other scheme", "file:///etc/passwd", std::nullopt},
      {"javascript", "javascript:alert(1)", std::nullopt},
      {"relative", "example.com/page", std::nullopt},
      {"empty", "", std::nullopt},
      {"scheme alone", "https://", std::nullopt},
      {"zero-width space", "https://exa\xE2\x80\x8Bmple.com", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(webPageAddress(c.copied), c.address);
  }
}

}  // namespace
}  // namespace wf
