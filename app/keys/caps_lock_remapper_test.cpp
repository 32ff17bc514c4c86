#include "app/keys/caps_lock_remapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/fake/fake_caps_lock_remap.h"

namespace wf {
namespace {

using Lines = std::vector<std::string>;
using Call = FakeCapsLockRemap::Call;

TEST(CapsLockRemapperTest, PrintsOneLinePerOutcome) {
  struct Case {
    const char* name;
    std::function<void(FakeCapsLockRemap&)> arrange;
    bool apply;
    const char* line;
  };
  const Case cases[] = {
      {"apply succeeds", [](FakeCapsLockRemap&) {}, true, "CapsLockRemapper: Caps Lock → F18 active"},
      {"apply fails", [](FakeCapsLockRemap& r) { r.setApplyFailure("the keyboard map is locked"); }, true,
       "CapsLockRemapper: Failed to apply: the keyboard map is locked"},
      {"restore succeeds", [](FakeCapsLockRemap&) {}, false, "CapsLockRemapper: Caps Lock restored"},
      // Caps Lock still sends F18 then: the line must not say it was restored.
      {"restore fails", [](FakeCapsLockRemap& r) { r.setRestoreFailure("the keyboard map is locked"); }, false,
       "CapsLockRemapper: Failed to restore: the keyboard map is locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCapsLockRemap remap;
    c.arrange(remap);
    CapsLockRemapper remapper(remap);
    DiagnosticCapture capture;
    if (c.apply)
      remapper.apply();
    else
      remapper.restore();
    EXPECT_EQ(capture.lines(), Lines{c.line});
    EXPECT_EQ(remap.calls(), std::vector<Call>{c.apply ? Call::apply : Call::restore});
  }
}

TEST(CapsLockRemapperTest, RestoreWithoutApplyStillRestores) {
  FakeCapsLockRemap remap;
  CapsLockRemapper remapper(remap);
  DiagnosticCapture capture;
  remapper.restore();
  remapper.apply();
  EXPECT_EQ(remap.calls(), (std::vector<Call>{Call::restore, Call::apply}));
}

TEST(CapsLockRemapperTest, DesktopWithoutRemapIsSaidOnceAndNeverAsked) {
  FakeCapsLockRemap remap;
  remap.setAvailable(false);
  CapsLockRemapper remapper(remap);
  DiagnosticCapture capture;
  remapper.apply();
  remapper.restore();
  remapper.apply();
  EXPECT_EQ(capture.lines(), Lines{"CapsLockRemapper: No Caps Lock remap is available on this desktop"});
  EXPECT_TRUE(remap.calls().empty());
}

}  // namespace
}  // namespace wf
