#pragma once
// For tests: the kinds of clipboard content a user may have before we copy
// a selection, each with its plain text.
#include <string>
#include <utility>
#include <vector>

#include "platform/pasteboard.h"

namespace wf::test {

inline PasteboardItem itemOf(std::vector<std::pair<std::string, std::string>> representations) {
  PasteboardItem item;
  for (auto& [type, data] : representations) item.representations.push_back({type, data});
  return item;
}

struct ClipboardState {
  const char* name;
  std::vector<PasteboardItem> items;
  // The first item's plain text; empty when it has none.
  std::string plainText;
};

inline std::vector<ClipboardState> clipboardStates() {
  return {
      {"empty", {}, ""},
      {"text", {PasteboardItem::of(PasteboardType::string, "old")}, "old"},
      {"image and text", {itemOf({{"image/png", "PNG"}, {"text/plain", "caption"}})}, "caption"},
      {"rich text", {itemOf({{"text/rtf", "{\\rtf1 b}"}, {"text/html", "<b>b</b>"}, {"text/plain", "b"}})}, "b"},
      {"several items",
       {itemOf({{"text/plain", "one"}}), itemOf({{"image/png", "PNG"}}), itemOf({{"text/uri-list", "file:///a"}})},
       "one"},
  };
}

}  // namespace wf::test
