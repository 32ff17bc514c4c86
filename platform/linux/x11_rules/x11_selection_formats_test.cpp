/*
 * Checks both directions of the selection format rules on plain lists of names. One test turns a
 * browser-like target list into formats; the other runs a table of requests through targetFor()
 * and compares the whole choice, including its utf8 mark.
 */
#include "platform/linux/x11_rules/x11_selection_formats.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

using Targets = std::vector<std::string>;
using Choice = X11SelectionFormats::Choice;

TEST(X11SelectionFormats, TargetsOfferFormatsUnderQtsNamesEachOnce) {
  // What a browser's copy of a link lists, with a name the server did not
  // know.
  const Targets targets = {"TIMESTAMP", "TARGETS",      "UTF8_STRING", "STRING",        "TEXT",
                           "",          "text/x-moz-url", "text/html", "PIXMAP",        "text/plain;charset=utf-8",
                           "image/png", "text/plain"};
  // Twelve targets become eight formats: STRING, TEXT and the final text/plain repeat what
  // UTF8_STRING already offered, and the empty name offers nothing. The charset form stays a
  // format of its own.
  EXPECT_EQ(X11SelectionFormats::formats(targets),
            (Targets{"TIMESTAMP", "TARGETS", "text/plain", "text/uri-list", "text/html", "image/ppm",
                     "text/plain;charset=utf-8", "image/png"}));
}

TEST(X11SelectionFormats, EachFormatIsAskedForUnderOneTarget) {
  struct Case {
    const char* name;
    const char* format;
    bool asText;
    Targets targets;
    // Choice{"..."} leaves utf8 false, so a row also fails when the right target comes back with
    // the wrong mark.
    std::optional<Choice> choice;
  };
  // The first rows list the targets in the reverse of the preferred order, so an answer that
  // followed the owner's order would fail. The UTF-8 form asked for by name expects utf8 false,
  // because the mark is set only when the charset was added by targetFor(). In the last row the
  // empty format meets an empty target and must still find none.
  const Case cases[] = {
      {"plain text prefers UTF8_STRING", "text/plain", true, {"TEXT", "STRING", "UTF8_STRING"}, Choice{"UTF8_STRING"}},
      {"then STRING", "text/plain", true, {"TEXT", "STRING"}, Choice{"STRING"}},
      {"then TEXT", "text/plain", false, {"TEXT"}, Choice{"TEXT"}},
      {"plain text as text falls back to its UTF-8 form",
       "text/plain",
       true,
       {"text/plain;charset=utf-8", "text/plain"},
       Choice{"text/plain;charset=utf-8", true}},
      {"plain text as bytes is its own target", "text/plain", false, {"text/plain;charset=utf-8", "text/plain"},
       Choice{"text/plain"}},
      {"the UTF-8 form asked for by name", "text/plain;charset=utf-8", true, {"text/plain;charset=utf-8"},
       Choice{"text/plain;charset=utf-8"}},
      {"HTML as text in its UTF-8 form", "text/html", true, {"text/html", "text/html;charset=utf-8"},
       Choice{"text/html;charset=utf-8", true}},
      {"HTML as bytes", "text/html", false, {"text/html", "text/html;charset=utf-8"}, Choice{"text/html"}},
      {"addresses as a list", "text/uri-list", false, {"text/x-moz-url", "text/uri-list"}, Choice{"text/uri-list"}},
      {"addresses as Mozilla's", "text/uri-list", false, {"text/x-moz-url"}, Choice{"text/x-moz-url"}},
      {"a picture of the screen", "image/ppm", false, {"PIXMAP"}, Choice{"PIXMAP"}},
      {"any other format by its name", "image/png", false, {"image/png"}, Choice{"image/png"}},
      {"a format nobody offers", "text/rtf", false, {"UTF8_STRING"}, std::nullopt},
      {"no format", "", false, {""}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(X11SelectionFormats::targetFor(c.format, c.asText, c.targets), c.choice) << c.name;
}

}  // namespace
}  // namespace wf
