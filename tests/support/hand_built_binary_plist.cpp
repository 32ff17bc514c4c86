#include "tests/support/hand_built_binary_plist.h"

namespace wf::test {

std::string bigEndian(std::uint64_t value, int size) {
  std::string out;
  for (int i = size - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string binaryPlistMarker(unsigned type, std::uint64_t count) {
  if (count < 15) return std::string(1, static_cast<char>(type << 4 | count));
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
  std::uint64_t table = bytes.size();
  for (auto offset : offsets) bytes += bigEndian(offset, offsetSize);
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
  return binaryPlist({binaryPlistMarker(arrayType, times) + std::string(times, '\x01'), object}, 1);
}

}  // namespace wf::test
