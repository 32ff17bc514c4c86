#pragma once
// Regular expressions in ICU's syntax (the platform's), compiled once and
// shared: a Regex may be used from several threads at once (each call makes
// its own ICU matcher). Texts are UTF-8; positions are byte offsets into the
// searched text. Never std::regex.
//
// "^" and "$" match at the start and end of the whole text unless `multiline`
// is set; "\s", "\d" and "\w" are Unicode-aware; case-insensitive matching
// uses full case folding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <unicode/uversion.h>

#include "platform/base/error.h"

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace wf {

// A pattern ICU refused.
struct RegexError {
  std::string pattern;
  std::string reason;      // ICU's error name
  std::size_t offset = 0;  // code points into the pattern, where known
  std::string description() const;
};

struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// One capture group of a match, or the whole match (group 0).
struct RegexCapture {
  ByteRange range;
  std::string text;
  friend bool operator==(const RegexCapture&, const RegexCapture&) = default;
};

// A match that owns its texts. groups[0] is the whole match; a group that did
// not take part is none.
struct RegexMatch {
  std::vector<std::optional<RegexCapture>> groups;

  const std::string& text() const { return groups[0]->text; }
  ByteRange range() const { return groups[0]->range; }
  // The group's text; none when the group did not take part or does not exist.
  std::optional<std::string_view> group(std::size_t index) const;
};

// A match seen during forEachMatch: views into the searched text, valid only
// during the call.
class RegexMatchView {
 public:
  RegexMatchView(std::string_view text, const std::vector<std::optional<ByteRange>>& ranges)
      : text_(text), ranges_(ranges) {}
  std::string_view text() const { return *group(0); }
  ByteRange range() const { return *ranges_[0]; }
  std::size_t groupCount() const { return ranges_.size() - 1; }
  std::optional<std::string_view> group(std::size_t index) const;
  std::optional<ByteRange> groupRange(std::size_t index) const;

 private:
  std::string_view text_;
  const std::vector<std::optional<ByteRange>>& ranges_;
};

class Regex {
 public:
  struct Options {
    bool caseInsensitive = false;
    // "^" and "$" also match at line starts and ends.
    bool multiline = false;
    // "." also matches line terminators.
    bool dotMatchesLineSeparators = false;
  };

  [[nodiscard]] static std::expected<Regex, RegexError> compile(std::string_view pattern, Options options);
  [[nodiscard]] static std::expected<Regex, RegexError> compile(std::string_view pattern) {
    return compile(pattern, Options{});
  }
  // For patterns fixed in the source: throws std::invalid_argument when ICU
  // refuses the pattern (a programming error, caught by any test that runs it).
  explicit Regex(std::string_view pattern, Options options);
  explicit Regex(std::string_view pattern) : Regex(pattern, Options{}) {}

  const std::string& pattern() const { return pattern_; }
  std::size_t captureGroupCount() const;

  // The whole text matches.
  bool matchesWhole(std::string_view text) const;
  // A match exists anywhere in the text.
  bool hasMatch(std::string_view text) const;
  std::optional<RegexMatch> firstMatch(std::string_view text) const;
  std::vector<RegexMatch> allMatches(std::string_view text) const;

  // Visits the matches from left to right without copying texts. The visitor
  // takes a const RegexMatchView& and returns void, or bool where false stops.
  template <class Visitor>
  void forEachMatch(std::string_view text, Visitor&& visit) const {
    using V = std::remove_reference_t<Visitor>;
    enumerate(
        text,
        [](void* context, const RegexMatchView& match) -> bool {
          auto& visitor = *static_cast<V*>(context);
          if constexpr (std::is_void_v<std::invoke_result_t<V&, const RegexMatchView&>>) {
            visitor(match);
            return true;
          } else {
            return static_cast<bool>(visitor(match));
          }
        },
        const_cast<void*>(static_cast<const void*>(std::addressof(visit))));
  }

  // Every match replaced by the template, where "$n" stands for group n (the
  // empty text when it did not take part) and a backslash takes the next
  // character literally ("\$"). Throws std::invalid_argument for a template
  // that names a group the pattern does not have.
  std::string replacingAll(std::string_view text, std::string_view replacementTemplate) const;

 private:
  Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled);
  using VisitFunction = bool (*)(void* context, const RegexMatchView& match);
  void enumerate(std::string_view text, VisitFunction visit, void* context) const;

  std::string pattern_;
  std::shared_ptr<const icu::RegexPattern> compiled_;
};

// Counts the matching work of the searches this thread makes while the meter
// lives, in ICU's matcher steps: within one search ICU counts a step for about
// ten thousand backtracking moves, a figure that depends on the pattern and
// the text and never on the clock. A search that would take the count past
// `limit` stops there and finds nothing. For tests that hold a piece of code
// to a bound on the work of its patterns, so a pattern that backtracks with
// the square of its text fails them at once instead of running for minutes.
// Meters nest; the newest one on the thread counts.
class RegexWorkMeter {
 public:
  explicit RegexWorkMeter(std::uint64_t limit);
  ~RegexWorkMeter();
  RegexWorkMeter(const RegexWorkMeter&) = delete;
  RegexWorkMeter& operator=(const RegexWorkMeter&) = delete;

  std::uint64_t steps() const { return count_.steps; }
  // Some search was stopped at the limit.
  bool reachedLimit() const { return count_.reachedLimit; }

  struct Count {
    std::uint64_t steps = 0;
    std::uint64_t limit = 0;
    bool reachedLimit = false;
  };

 private:
  Count count_;
  Count* outer_;
};

}  // namespace wf
