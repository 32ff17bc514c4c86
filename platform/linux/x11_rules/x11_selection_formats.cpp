/*
 * Translates X selection target names into format names and back. formats() sends a whole target
 * list through formatOfTarget() and drops repeats, while targetFor() picks the one target to
 * request for a format. Several targets fold into one format, so the way back needs a fixed
 * preference.
 */
#include "platform/linux/x11_rules/x11_selection_formats.h"

#include <algorithm>

namespace wf {
namespace {

constexpr std::string_view plainText = "text/plain";
constexpr std::string_view uriList = "text/uri-list";
constexpr std::string_view mozillaUrl = "text/x-moz-url";
constexpr std::string_view ppm = "image/ppm";
// The order is the preference: targetFor() takes the first of these on offer, so an owner listing
// TEXT before STRING is still asked for STRING.
constexpr std::string_view textTargets[] = {"UTF8_STRING", "STRING", "TEXT"};

bool has(const std::vector<std::string>& targets, std::string_view target) {
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

}  // namespace

std::string X11SelectionFormats::formatOfTarget(std::string_view target) {
  if (std::find(std::begin(textTargets), std::end(textTargets), target) != std::end(textTargets))
    return std::string(plainText);
  if (target == "PIXMAP") return std::string(ppm);
  if (target == mozillaUrl) return std::string(uriList);
  return std::string(target);
}

std::vector<std::string> X11SelectionFormats::formats(const std::vector<std::string>& targets) {
  std::vector<std::string> result;
  for (const auto& target : targets) {
    if (target.empty()) continue;
    std::string format = formatOfTarget(target);
    // Compares the translated name, so STRING after UTF8_STRING is dropped as a second text/plain.
    if (!has(result, format)) result.push_back(std::move(format));
  }
  return result;
}

std::optional<X11SelectionFormats::Choice> X11SelectionFormats::targetFor(std::string_view format, bool asText,
                                                                          const std::vector<std::string>& targets) {
  // With none of the text targets on offer, control falls through, and text/plain can still be
  // found in its UTF-8 form or by its own name.
  if (format == plainText)
    for (std::string_view target : textTargets)
      if (has(targets, target)) return Choice{std::string(target)};
  if (format == uriList)
    for (std::string_view target : {uriList, mozillaUrl})
      if (has(targets, target)) return Choice{std::string(target)};
  if (format == ppm && has(targets, "PIXMAP")) return Choice{"PIXMAP"};
  // Text asked for as text comes in a stated encoding where there is one.
  if (asText && format.starts_with("text/") && format.find("charset=") == std::string_view::npos) {
    std::string utf8 = std::string(format) + ";charset=utf-8";
    if (has(targets, utf8)) return Choice{std::move(utf8), true};
  }
  // A target list may contain an empty name, which an empty format would otherwise match.
  if (!format.empty() && has(targets, format)) return Choice{std::string(format)};
  return std::nullopt;
}

}  // namespace wf
