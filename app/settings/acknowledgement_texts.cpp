/*
 * Gathers the notices through the reader on first need, then appends them to the model's credits;
 * sheetText goes through texts(), so whichever runs first does the reading.
 */
#include "app/settings/acknowledgement_texts.h"

#include "platform/base/text.h"

namespace wf {

AcknowledgementTexts::AcknowledgementTexts(Reader read, std::string updaterName)
    : read_(std::move(read)), updaterName_(std::move(updaterName)) {}

const std::vector<std::string>& AcknowledgementTexts::texts() {
  if (texts_) return *texts_;
  std::vector<std::string> names = {"Acknowledgements"};
  if (!updaterName_.empty()) names.push_back("Acknowledgements-" + updaterName_);
  // Set before the reads, so an empty result also counts as read and the reader is not asked
  // again.
  texts_.emplace();
  for (const std::string& name : names) {
    std::optional<std::string> bytes = read_(name);
    if (bytes && isValidUtf8(*bytes)) texts_->push_back(std::move(*bytes));
  }
  return *texts_;
}

std::string AcknowledgementTexts::sheetText(std::string_view modelCredits) {
  std::string text(modelCredits);
  for (const std::string& block : texts()) {
    if (!text.empty()) text += "\n\n\n";
    text += block;
  }
  return text;
}

}  // namespace wf
