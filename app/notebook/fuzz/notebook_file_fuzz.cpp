// The notebook file decoder against arbitrary bytes: it must never crash, it
// refuses as not JSON exactly what the JSON tree parser refuses (in both
// directions), and whatever it accepts must write back and read again as
// the same notebook.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/notebook/notebook_file.h"
#include "platform/base/json.h"

namespace {

// The decoder's own words for text that is not JSON, as parseJson's.
bool refusedAsNotJson(const wf::DecodeError& error) {
  return error.kind == wf::DecodeError::Kind::dataCorrupted &&
         error.message.starts_with("The given data was not valid JSON: ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto days = wf::NotebookFile::decode(bytes);
  const bool isJson = wf::parseJson(bytes).has_value();
  // The decoder reads the text itself: it takes nothing the tree parser
  // refuses, and refuses as not JSON nothing the tree parser takes.
  if (days && !isJson) __builtin_trap();
  if (!days) {
    if (refusedAsNotJson(days.error()) == isJson) __builtin_trap();
    (void)days.error().description();
    return 0;
  }
  auto written = wf::NotebookFile::encode(*days);
  if (!written) __builtin_trap();
  auto again = wf::NotebookFile::decode(*written);
  if (!again) __builtin_trap();
  auto rewritten = wf::NotebookFile::encode(*again);
  if (!rewritten || *rewritten != *written) __builtin_trap();
  return 0;
}
