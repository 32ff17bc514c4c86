// The notebook file decoder against arbitrary bytes: it must never crash,
// it accepts only what the JSON tree parser accepts as JSON, and whatever it
// accepts must write back and read again as the same notebook.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/notebook/notebook_file.h"
#include "platform/base/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto days = wf::NotebookFile::decode(bytes);
  // The decoder reads the text itself; it must take nothing the tree
  // parser would refuse.
  if (days && !wf::parseJson(bytes)) __builtin_trap();
  if (!days) {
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
