#pragma once
// The texts of the acknowledgements sheet: the notices of the libraries the
// program uses ("Acknowledgements") and of the software-update framework
// ("Acknowledgements-" and its name), read once per process through `read`
// and kept. A text that is missing or not UTF-8 is left out without a word.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class AcknowledgementTexts {
 public:
  // The resource's bytes by name (without the ".txt"); none when missing.
  using Reader = std::function<std::optional<std::string>(std::string_view name)>;

  // `updaterName` names the software-update framework; empty when the
  // program has none.
  AcknowledgementTexts(Reader read, std::string updaterName);

  // Read at the first call, the same list afterwards.
  const std::vector<std::string>& texts();

  // The sheet's text: the model's credits (left out when empty), then each
  // text, two empty lines between blocks.
  std::string sheetText(std::string_view modelCredits);

 private:
  Reader read_;
  std::string updaterName_;
  std::optional<std::vector<std::string>> texts_;
};

}  // namespace wf
