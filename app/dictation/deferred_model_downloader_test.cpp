/*
 * Checks when the real downloader is made and what a caller sees when it cannot be. Each test
 * hands in a maker that counts its calls, so the count shows both that creation waits for a
 * download and that it happens once.
 */
#include "app/dictation/deferred_model_downloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/dictation/testing/fake_model_downloader.h"
#include "platform/base/diagnostics.h"

namespace wf {
namespace {

using MadeDownloader = std::expected<std::unique_ptr<ModelDownloader>, PluginModuleError>;

TEST(DeferredModelDownloader, MakesTheDownloaderWhenADownloadFirstStarts) {
  int makes = 0;
  test::FakeModelDownloader* fake = nullptr;
  DeferredModelDownloader downloader([&]() -> MadeDownloader {
    ++makes;
    auto made = std::make_unique<test::FakeModelDownloader>();
    // Ownership moves out with the return, so this plain pointer stays usable only while the
    // deferred downloader lives.
    fake = made.get();
    return made;
  });
  // Construction alone must not run the maker.
  EXPECT_EQ(makes, 0);
  downloader.download(ModelManifest::parakeet(), "/models/a", [](double) {}, [](auto) {});
  downloader.download(ModelManifest::parakeet(), "/models/b", [](double) {}, [](auto) {});
  EXPECT_EQ(makes, 1);
  ASSERT_NE(fake, nullptr);
  ASSERT_EQ(fake->calls.size(), 2u);
  EXPECT_EQ(fake->calls[1].folder, "/models/b");
}

TEST(DeferredModelDownloader, WithoutTheDownloaderEachDownloadFailsWithTheReason) {
  DiagnosticCapture diagnostics;
  int makes = 0;
  DeferredModelDownloader downloader([&makes]() -> MadeDownloader {
    ++makes;
    return std::unexpected(PluginModuleError{"libcurl.so.4: cannot open shared object file"});
  });
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::optional<std::expected<void, ModelDownloadError>> result;
    downloader.download(ModelManifest::parakeet(), "/models", [](double) {},
                        [&result](std::expected<void, ModelDownloadError> outcome) { result = outcome; });
    // Read straight after the call: the failure arrives before download returns.
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error().description(), "The download cannot start: libcurl.so.4: cannot open shared object file");
  }
  // Two failed downloads, one attempt: the failure is kept and the maker is not tried again.
  EXPECT_EQ(makes, 1);
}

}  // namespace
}  // namespace wf
