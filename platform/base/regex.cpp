#include "platform/base/regex.h"

#include <stdexcept>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include "platform/base/icu_text.h"
#include "platform/base/work_meter.h"

namespace wf {

namespace {

// Building an ICU matcher costs about as much as a short search, and the
// converters run the same few patterns over and over; so each thread keeps
// the last matcher it used for each of a handful of patterns. An entry holds
// its pattern alive, so a matcher can never outlive what it points into.
class IdleMatchers {
 public:
  std::unique_ptr<icu::RegexMatcher> take(const std::shared_ptr<const icu::RegexPattern>& pattern) {
    for (auto& entry : entries_) {
      if (entry.pattern == pattern && entry.matcher) return std::move(entry.matcher);
    }
    return nullptr;
  }
  void give(const std::shared_ptr<const icu::RegexPattern>& pattern, std::unique_ptr<icu::RegexMatcher> matcher) {
    for (auto& entry : entries_) {
      if (entry.pattern == pattern) {
        if (!entry.matcher) entry.matcher = std::move(matcher);
        return;
      }
    }
    if (entries_.size() == capacity) entries_.erase(entries_.begin());
    entries_.push_back(Entry{pattern, std::move(matcher)});
  }

 private:
  static constexpr std::size_t capacity = 32;
  struct Entry {
    std::shared_ptr<const icu::RegexPattern> pattern;
    std::unique_ptr<icu::RegexMatcher> matcher;
  };
  std::vector<Entry> entries_;
};

IdleMatchers& idleMatchers() {
  thread_local IdleMatchers matchers;
  return matchers;
}

// ICU calls this once per match step while a matcher runs, when a WorkMeter
// is counting on this thread; past the meter's limit the search stops and
// finds nothing.
UBool reportMatchStep(const void*, int32_t) { return WorkMeter::report(1); }

// Reports the matcher's steps to this thread's WorkMeter, if one counts;
// true when it does, so the matcher is detached again once done.
bool meterMatchSteps(icu::RegexMatcher& matcher) {
  if (!WorkMeter::isCounting()) return false;
  UErrorCode status = U_ZERO_ERROR;
  matcher.setMatchCallback(reportMatchStep, nullptr, status);
  return U_SUCCESS(status);
}

void stopMeteringMatchSteps(icu::RegexMatcher& matcher) {
  UErrorCode status = U_ZERO_ERROR;
  matcher.setMatchCallback(nullptr, nullptr, status);
}

// A matcher over UTF-8 text: ICU reads the bytes in place, so its native
// indices are byte offsets.
class Utf8Matcher {
 public:
  Utf8Matcher(const std::shared_ptr<const icu::RegexPattern>& pattern, std::string_view text) : pattern_(pattern) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status);
    matcher_ = idleMatchers().take(pattern);
    if (!matcher_) matcher_.reset(pattern->matcher(status));
    if (U_FAILURE(status) || !matcher_) {
      matcher_.reset();
      return;
    }
    matcher_->reset(&text_);
    metered_ = meterMatchSteps(*matcher_);
  }
  ~Utf8Matcher() {
    if (matcher_) {
      if (metered_) stopMeteringMatchSteps(*matcher_);
      // Detach from our text before the matcher waits for its next use.
      static const icu::UnicodeString nothing;
      matcher_->reset(nothing);
      idleMatchers().give(pattern_, std::move(matcher_));
    }
    matcher_.reset();
    utext_close(&text_);
  }
  Utf8Matcher(const Utf8Matcher&) = delete;
  Utf8Matcher& operator=(const Utf8Matcher&) = delete;

  // False at the end, and on a matcher failure (such as ICU's backtracking
  // stack limit), which ends the search.
  bool find() {
    if (!matcher_) return false;
    UErrorCode status = U_ZERO_ERROR;
    return matcher_->find(status) && U_SUCCESS(status);
  }
  bool matchesWhole() {
    if (!matcher_) return false;
    UErrorCode status = U_ZERO_ERROR;
    return matcher_->matches(status) && U_SUCCESS(status);
  }

  void readRanges(std::vector<std::optional<ByteRange>>& ranges) {
    int32_t count = matcher_->groupCount();
    ranges.resize(static_cast<std::size_t>(count) + 1);
    for (int32_t group = 0; group <= count; ++group) {
      UErrorCode status = U_ZERO_ERROR;
      int64_t begin = matcher_->start64(group, status);
      int64_t end = matcher_->end64(group, status);
      if (U_FAILURE(status) || begin < 0) {
        ranges[static_cast<std::size_t>(group)].reset();
      } else {
        ranges[static_cast<std::size_t>(group)] =
            ByteRange{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
      }
    }
  }

 private:
  std::shared_ptr<const icu::RegexPattern> pattern_;
  UText text_ = UTEXT_INITIALIZER;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  bool metered_ = false;
};

RegexMatch owningMatch(const RegexMatchView& view) {
  RegexMatch match;
  match.groups.resize(view.groupCount() + 1);
  for (std::size_t i = 0; i < match.groups.size(); ++i) {
    if (auto range = view.groupRange(i)) match.groups[i] = RegexCapture{*range, std::string(*view.group(i))};
  }
  return match;
}

uint32_t icuFlags(const Regex::Options& options) {
  uint32_t flags = 0;
  if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options.multiline) flags |= UREGEX_MULTILINE;
  if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;
  return flags;
}

}  // namespace

std::string RegexError::description() const {
  return "Invalid regular expression \"" + pattern + "\": " + reason + " at " + std::to_string(offset);
}

std::optional<std::string_view> RegexMatch::group(std::size_t index) const {
  if (index >= groups.size() || !groups[index]) return std::nullopt;
  return std::string_view(groups[index]->text);
}

std::optional<std::string_view> RegexMatchView::group(std::size_t index) const {
  auto range = groupRange(index);
  if (!range) return std::nullopt;
  return text_.substr(range->begin, range->size());
}

std::optional<ByteRange> RegexMatchView::groupRange(std::size_t index) const {
  if (index >= ranges_.size()) return std::nullopt;
  return ranges_[index];
}

Regex::Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled)
    : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {}

std::expected<Regex, RegexError> Regex::compile(std::string_view pattern, Options options) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  std::shared_ptr<const icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icuText(pattern), icuFlags(options), parseError, status));
  if (U_FAILURE(status) || !compiled) {
    return std::unexpected(RegexError{std::string(pattern), u_errorName(status),
                                      static_cast<std::size_t>(std::max(parseError.offset, 0))});
  }
  return Regex(std::string(pattern), std::move(compiled));
}

Regex::Regex(std::string_view pattern, Options options) {
  auto compiled = compile(pattern, options);
  if (!compiled) throw std::invalid_argument(compiled.error().description());
  *this = std::move(*compiled);
}

std::size_t Regex::captureGroupCount() const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(status));
  return U_SUCCESS(status) && matcher ? static_cast<std::size_t>(matcher->groupCount()) : 0;
}

bool Regex::matchesWhole(std::string_view text) const { return Utf8Matcher(compiled_, text).matchesWhole(); }

bool Regex::hasMatch(std::string_view text) const { return Utf8Matcher(compiled_, text).find(); }

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
  std::optional<RegexMatch> first;
  forEachMatch(text, [&](const RegexMatchView& match) {
    first = owningMatch(match);
    return false;
  });
  return first;
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
  std::vector<RegexMatch> matches;
  forEachMatch(text, [&](const RegexMatchView& match) { matches.push_back(owningMatch(match)); });
  return matches;
}

void Regex::enumerate(std::string_view text, VisitFunction visit, void* context) const {
  Utf8Matcher matcher(compiled_, text);
  std::vector<std::optional<ByteRange>> ranges;
  while (matcher.find()) {
    matcher.readRanges(ranges);
    if (!visit(context, RegexMatchView(text, ranges))) return;
  }
}

std::string Regex::replacingAll(std::string_view text, std::string_view replacementTemplate) const {
  icu::UnicodeString input = icuText(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return std::string(text);
  meterMatchSteps(*matcher);
  icu::UnicodeString result = matcher->replaceAll(icuText(replacementTemplate), status);
  if (status == U_INDEX_OUTOFBOUNDS_ERROR || status == U_REGEX_INVALID_CAPTURE_GROUP_NAME) {
    throw std::invalid_argument("Replacement template \"" + std::string(replacementTemplate) +
                                "\" names a group that \"" + pattern_ + "\" does not have");
  }
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  result.toUTF8String(out);
  return out;
}

}  // namespace wf
