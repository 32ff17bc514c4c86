#pragma once
// Key synthesis until a desktop backend can post keys: no event can be
// made, so nothing is posted (copy, paste and key combinations do
// nothing, and a copy finds the clipboard unchanged).
#include "platform/key_synthesis.h"

namespace wf {

class NullKeySynthesizer final : public KeySynthesizer {
 public:
  std::optional<SyntheticKeyEvent> makeKeyEvent(KeyEventSourceState, std::uint16_t, bool) override {
    return std::nullopt;
  }
  void post(const SyntheticKeyEvent&, KeyPostLocation) override {}
};

}  // namespace wf
