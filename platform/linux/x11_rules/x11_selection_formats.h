#pragma once
// How another program's selection reads as formats, named and chosen as
// Qt's clipboard on X11 names and chooses them, so that what we read of an
// ordinary owner ourselves is what Qt gave us: the owner's targets (atom
// names) become formats, and each format is asked for under one target.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

struct X11SelectionFormats {
  // The format a target offers: the text targets (UTF8_STRING, STRING,
  // TEXT) offer "text/plain", PIXMAP "image/ppm", text/x-moz-url
  // "text/uri-list"; any other target offers itself.
  static std::string formatOfTarget(std::string_view target);

  // The formats `targets` offer, each once, in the order of the first
  // target offering it; targets without a name offer none.
  static std::vector<std::string> formats(const std::vector<std::string>& targets);

  struct Choice {
    std::string target;
    // The target is the format's explicit UTF-8 form
    // ("<format>;charset=utf-8"), asked for because text was wanted.
    bool utf8 = false;
    friend bool operator==(const Choice&, const Choice&) = default;
  };
  // The target to ask for `format`: for plain text the first of
  // UTF8_STRING, STRING and TEXT there is; for a list of addresses
  // text/uri-list, else text/x-moz-url; for image/ppm PIXMAP; when the
  // format is wanted `asText` and is a text format without a charset, its
  // explicit UTF-8 form; else the target of the format's own name. None
  // when `targets` has none of these.
  static std::optional<Choice> targetFor(std::string_view format, bool asText,
                                         const std::vector<std::string>& targets);
};

}  // namespace wf
