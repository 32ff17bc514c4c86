#pragma once
// The short message shown under the menu-bar icon after an action: Caret's
// face and one line of text, at most 40 characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace wf {

// Caret's text faces. The saved and failure faces are also what the menu's
// avatar shows for the saved and oops states.
inline constexpr std::string_view caretHappyFace = "[^_^]";
inline constexpr std::string_view caretSavedFace = "[^o^]";
inline constexpr std::string_view caretFailureFace = "[>_<]";

// What kind of message to show; the first five kinds carry a text.
class CaretFeedback {
 public:
  enum class Kind : std::uint8_t { saved, highlighted, copied, pasted, error, savedWithComment, copiedForNotion };

  static CaretFeedback saved(std::string_view text) { return {Kind::saved, text}; }
  static CaretFeedback highlighted(std::string_view text) { return {Kind::highlighted, text}; }
  static CaretFeedback copied(std::string_view text) { return {Kind::copied, text}; }
  static CaretFeedback pasted(std::string_view text) { return {Kind::pasted, text}; }
  static CaretFeedback error(std::string_view text) { return {Kind::error, text}; }
  static CaretFeedback savedWithComment() { return {Kind::savedWithComment, {}}; }
  static CaretFeedback copiedForNotion() { return {Kind::copiedForNotion, {}}; }

  Kind kind() const { return kind_; }
  // The carried text as far as the message can show it once its white
  // space is collapsed (collapsibleLineText: a selection of megabytes is
  // kept as its first 64 KiB and "…"); empty for the kinds that carry none.
  const std::string& text() const { return text_; }

  friend bool operator==(const CaretFeedback&, const CaretFeedback&) = default;

 private:
  CaretFeedback(Kind kind, std::string_view text);
  Kind kind_;
  std::string text_;
};

struct CaretFeedbackMessage {
  std::string face;
  std::string text;
  friend bool operator==(const CaretFeedbackMessage&, const CaretFeedbackMessage&) = default;
};

// The longest message text, in characters (grapheme clusters).
inline constexpr std::size_t caretFeedbackTextLimit = 40;

// The face and text for a kind of feedback; texts that carry user content
// ("Saved: " + the selection) are shortened as a whole.
CaretFeedbackMessage caretFeedbackMessage(const CaretFeedback& feedback);

// Runs of white space (any Unicode white space, line breaks included)
// become single spaces and the ends are trimmed; a result longer than 40
// characters keeps its first 39 and gains "…". Only the text's
// collapsibleLinePrefix is read: a text that goes on past it counts as
// longer, so it gains "…" even where white space collapsed what was read to
// fewer characters.
std::string shortenFeedbackText(std::string_view text);

}  // namespace wf
