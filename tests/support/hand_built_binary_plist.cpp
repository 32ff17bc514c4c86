/*
 * Assembles binary property lists as raw bytes: the header, the objects, a table of their offsets
 * and a trailer that says where the table is. The small helpers encode numbers and markers, the
 * makers join them into whole objects, and binaryPlist places these and works out the offsets.
 * References are not checked, so a caller must number its objects by their position in the list.
 */
#include "tests/support/hand_built_binary_plist.h"

#include <cstring>

namespace wf::test {

// bigEndian(0x1234, 4) gives 00 00 12 34; bytes that do not fit in `size` are dropped from the
// high end.
std::string bigEndian(std::uint64_t value, int size) {
  std::string out;
  for (int i = size - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string binaryPlistMarker(unsigned type, std::uint64_t count) {
  if (count < 15) return std::string(1, static_cast<char>(type << 4 | count));
  // The low nibble 0xF says that the count follows, and 0x12 marks a four-byte integer. Type 4
  // with count 20 gives 4F 12 00 00 00 14.
  return std::string(1, static_cast<char>(type << 4 | 0xF)) + '\x12' + bigEndian(count, 4);
}

std::string binaryPlist(const std::vector<std::string>& objects, int referenceSize) {
  constexpr int offsetSize = 4;
  std::string bytes = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(bytes.size());
    bytes += object;
  }
  // One object of one byte sits at offset 8, after the header, and the table then starts at 9.
  std::uint64_t table = bytes.size();
  for (auto offset : offsets) bytes += bigEndian(offset, offsetSize);
  // The trailer is always 32 bytes: these six, the two sizes, then three eight-byte numbers.
  bytes += std::string(6, '\0');
  bytes += static_cast<char>(offsetSize);
  bytes += static_cast<char>(referenceSize);
  bytes += bigEndian(objects.size(), 8);
  bytes += bigEndian(0, 8);  // the top object
  bytes += bigEndian(table, 8);
  return bytes;
}

std::string binaryPlistData(std::size_t size) {
  constexpr unsigned dataType = 0x4;
  return binaryPlistMarker(dataType, size) + std::string(size, '\x7F');
}

std::string binaryPlistReferringTo(const std::string& object, std::size_t times) {
  constexpr unsigned arrayType = 0xA;
  // Object 0 is the array, so each 0x01 refers to `object` at position 1.
  return binaryPlist({binaryPlistMarker(arrayType, times) + std::string(times, '\x01'), object}, 1);
}

std::string binaryColourFile(std::size_t sharedReferences) {
  constexpr unsigned asciiType = 0x5;
  constexpr unsigned arrayType = 0xA;
  constexpr unsigned dictionaryType = 0xD;
  auto ascii = [](const std::string& text) { return binaryPlistMarker(asciiType, text.size()) + text; };
  auto real = [](double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // 0x23 marks a real of eight bytes, written from the double's own bit pattern.
    return "\x23" + bigEndian(bits, 8);
  };
  // One byte is enough, as there are at most 97 objects.
  auto reference = [](std::size_t object) { return std::string(1, static_cast<char>(object)); };

  std::vector<std::string> colours;
  for (int i = 0; i < 16; ++i) colours.push_back("Ansi " + std::to_string(i) + " Color");
  colours.push_back("Background Color");
  colours.push_back("Foreground Color");
  const std::vector<std::string> components = {"Red Component", "Green Component", "Blue Component"};
  const std::size_t entries = colours.size() + (sharedReferences > 0 ? 1 : 0);
  // Object numbers: the top dictionary, its keys, the colours, the
  // component keys, the components, then the array and its true.
  const std::size_t firstKey = 1;
  // With the extra entry there are 19 keys, so colours start at 20, component keys at 38,
  // components at 41, and the array is 95. Without it, colours start at 19.
  const std::size_t firstColour = firstKey + entries;
  const std::size_t firstComponentKey = firstColour + colours.size();
  const std::size_t firstComponent = firstComponentKey + components.size();
  const std::size_t array = firstComponent + colours.size() * components.size();

  // Must be filled in exactly the order numbered above, or the references point at the wrong
  // objects.
  std::vector<std::string> objects;
  std::string top = binaryPlistMarker(dictionaryType, entries);
  // A dictionary lists all its key references first, then its values in the same order.
  for (std::size_t i = 0; i < entries; ++i) top += reference(firstKey + i);
  for (std::size_t i = 0; i < colours.size(); ++i) top += reference(firstColour + i);
  if (sharedReferences > 0) top += reference(array);
  objects.push_back(top);
  for (const auto& name : colours) objects.push_back(ascii(name));
  if (sharedReferences > 0) objects.push_back(ascii("Extra"));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    std::string colour = binaryPlistMarker(dictionaryType, components.size());
    for (std::size_t c = 0; c < components.size(); ++c) colour += reference(firstComponentKey + c);
    // Three components per colour: blue of colour 2 is 41 + 2 * 3 + 2 = 49 when the extra entry is
    // there.
    for (std::size_t c = 0; c < components.size(); ++c) colour += reference(firstComponent + i * components.size() + c);
    objects.push_back(colour);
  }
  for (const auto& key : components) objects.push_back(ascii(key));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Runs from 0 to 1 over the 18 colours, keeping every component in range: the first is 0,
    // 0.25, 1 and the last 1, 0.75, 0.
    double step = static_cast<double>(i) / static_cast<double>(colours.size() - 1);
    objects.push_back(real(step));
    objects.push_back(real(0.25 + step / 2));
    objects.push_back(real(1 - step));
  }
  if (sharedReferences > 0) {
    objects.push_back(binaryPlistMarker(arrayType, sharedReferences) +
                      std::string(sharedReferences, static_cast<char>(array + 1)));
    objects.push_back("\x09");  // true
  }
  return binaryPlist(objects, 1);
}

}  // namespace wf::test
