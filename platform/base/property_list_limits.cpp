#include "platform/base/property_list_limits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"

namespace wf {

namespace {

// The texts of the failures parsePropertyList reports.
std::unexpected<PropertyListError> notAPropertyList() {
  return std::unexpected(PropertyListError{"The data isn't a property list in XML or binary form."});
}
std::unexpected<PropertyListError> nestedTooDeeply() {
  return std::unexpected(PropertyListError{"The property list is nested too deeply."});
}
std::unexpected<PropertyListError> tooManyValues() {
  return std::unexpected(PropertyListError{"The property list holds too many values."});
}
std::unexpected<PropertyListError> tooManyKeys() {
  return std::unexpected(PropertyListError{"The property list holds a dictionary with too many keys."});
}
std::unexpected<PropertyListError> tooManyReferences() {
  return std::unexpected(PropertyListError{"The property list holds text with too many character references."});
}
std::unexpected<PropertyListError> tooLarge() {
  return std::unexpected(PropertyListError{"The property list is too large."});
}

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t trailerSize = 32;

std::uint64_t readBigEndian(const unsigned char* p, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | p[i];
  return value;
}

// ---- Binary form ------------------------------------------------------------

class BinaryList {
 public:
  // The trailer and the offset table; none when either is out of range.
  static std::optional<BinaryList> open(std::string_view bytes) {
    BinaryList list;
    list.bytes_ = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    if (size < binaryMagic.size() + 1 + trailerSize) return std::nullopt;
    const unsigned char* trailer = list.bytes_ + size - trailerSize;
    list.offsetSize_ = trailer[6];
    list.refSize_ = trailer[7];
    list.count_ = readBigEndian(trailer + 8, 8);
    list.top_ = readBigEndian(trailer + 16, 8);
    list.table_ = readBigEndian(trailer + 24, 8);
    if (list.offsetSize_ < 1 || list.offsetSize_ > 8 || list.refSize_ < 1 || list.refSize_ > 8) return std::nullopt;
    // Objects lie between the header and the offset table, one byte at least
    // each; the table lies between them and the trailer.
    if (list.table_ <= binaryMagic.size() || list.table_ > size - trailerSize) return std::nullopt;
    if (list.count_ == 0 || list.count_ > list.table_ - binaryMagic.size()) return std::nullopt;
    if (list.count_ > (size - trailerSize - list.table_) / list.offsetSize_) return std::nullopt;
    if (list.top_ >= list.count_) return std::nullopt;
    for (std::uint64_t object = 0; object < list.count_; ++object) {
      std::uint64_t offset = list.offset(object);
      if (offset < binaryMagic.size() || offset >= list.table_) return std::nullopt;
    }
    return list;
  }

  std::uint64_t count() const { return count_; }
  std::uint64_t top() const { return top_; }

  // An object's type, and for the types that count what they hold (data,
  // text, containers) the count and where what it counts begins.
  struct Run {
    unsigned kind = 0;
    std::uint64_t count = 0;
    std::uint64_t start = 0;
  };
  // Fails when the count does not fit before the offset table.
  std::expected<Run, PropertyListError> run(std::uint64_t object) const {
    std::uint64_t at = offset(object);
    unsigned marker = bytes_[at];
    Run run{.kind = marker >> 4, .count = 0, .start = at + 1};
    if (!countsWhatItHolds(run.kind)) return run;
    run.count = marker & 0x0F;
    if (run.count == 0x0F) {  // the count follows as an integer object
      if (run.start >= table_ || (bytes_[run.start] >> 4) != 0x1) return notAPropertyList();
      std::size_t size = std::size_t{1} << (bytes_[run.start] & 0x0F);
      if (size > 8 || size > table_ - run.start - 1) return notAPropertyList();
      run.count = readBigEndian(bytes_ + run.start + 1, size);
      run.start += 1 + size;
    }
    return run;
  }

  // The references an object holds (a dictionary's keys and values alike),
  // or none for an object that holds none.
  struct References {
    std::uint64_t start = 0;
    std::uint64_t count = 0;
  };
  // Fails when the references do not fit before the offset table.
  std::expected<References, PropertyListError> references(const Run& run) const {
    if (!isArrayOrSet(run.kind) && run.kind != dictionaryKind) return References{};
    std::uint64_t room = (table_ - run.start) / refSize_;
    if (run.kind == dictionaryKind) {
      if (run.count > room / 2) return notAPropertyList();
      return References{run.start, 2 * run.count};
    }
    if (run.count > room) return notAPropertyList();
    return References{run.start, run.count};
  }

  // The bytes an object's data or text takes once read (UTF-16 text as
  // UTF-8: up to three bytes a unit), or none. Fails when the data or text
  // does not fit before the offset table.
  std::expected<std::uint64_t, PropertyListError> heldBytes(const Run& run) const {
    std::uint64_t unit = run.kind == dataKind || run.kind == asciiKind ? 1 : run.kind == utf16Kind ? 2 : 0;
    if (unit == 0) return 0;
    if (run.count > (table_ - run.start) / unit) return notAPropertyList();
    return unit == 2 ? 3 * run.count : run.count;
  }

  std::uint64_t reference(const References& references, std::uint64_t index) const {
    return readBigEndian(bytes_ + references.start + index * refSize_, refSize_);
  }

 private:
  static constexpr unsigned dataKind = 0x4;
  static constexpr unsigned asciiKind = 0x5;
  static constexpr unsigned utf16Kind = 0x6;
  static constexpr unsigned dictionaryKind = 0xD;
  // Arrays (0xA) and sets (0xC) list their references alike.
  static bool isArrayOrSet(unsigned kind) { return kind == 0xA || kind == 0xC; }
  static bool countsWhatItHolds(unsigned kind) {
    return kind == dataKind || kind == asciiKind || kind == utf16Kind || isArrayOrSet(kind) || kind == dictionaryKind;
  }

  std::uint64_t offset(std::uint64_t object) const {
    return readBigEndian(bytes_ + table_ + object * offsetSize_, offsetSize_);
  }

  const unsigned char* bytes_ = nullptr;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t top_ = 0;
  std::uint64_t table_ = 0;
};

// What an object stands for once every reference below it is followed:
// values, and the bytes of text and data. Sums stop just past their
// bounds, so they cannot overflow however often an object is shared.
struct Weight {
  std::uint64_t values = 0;
  std::uint64_t bytes = 0;

  void add(const Weight& other, const Weight& bound) {
    values = std::min(values + other.values, bound.values + 1);
    bytes = std::min(bytes + other.bytes, bound.bytes + 1);
  }
};

// Walks the objects reachable from the top once each (a shared object's
// results are remembered), without recursion: the deepest value below each
// object and its weight.
std::expected<void, PropertyListError> checkBinary(std::string_view bytes) {
  auto list = BinaryList::open(bytes);
  if (!list) return notAPropertyList();
  const Weight bound{.values = maxPropertyListValues,
                     .bytes = std::max(maxPropertyListBytesPerFileByte * bytes.size(), minPropertyListBytesBound)};

  enum class State : std::uint8_t { unseen, open, done };
  std::vector<State> state(list->count(), State::unseen);
  // For a done object: levels below it, and its weight.
  std::vector<std::uint32_t> height(list->count(), 0);
  std::vector<Weight> weight(list->count());

  struct Frame {
    std::uint64_t object;
    BinaryList::References references;
    std::uint64_t next = 0;
    std::uint32_t height = 0;
    Weight weight;
  };
  std::vector<Frame> stack;
  auto open = [&](std::uint64_t object) -> std::expected<void, PropertyListError> {
    auto run = list->run(object);
    if (!run) return propagate(run);
    auto references = list->references(*run);
    if (!references) return propagate(references);
    auto held = list->heldBytes(*run);
    if (!held) return propagate(held);
    state[object] = State::open;
    stack.push_back(Frame{object, *references, 0, 0, Weight{.values = 1, .bytes = *held}});
    return {};
  };
  if (auto opened = open(list->top()); !opened) return opened;

  while (!stack.empty()) {
    std::size_t depth = stack.size() - 1;
    Frame& frame = stack.back();
    if (frame.next < frame.references.count) {
      std::uint64_t child = list->reference(frame.references, frame.next++);
      if (child >= list->count()) return notAPropertyList();
      // A container inside itself; libplist refuses it too.
      if (state[child] == State::open) return notAPropertyList();
      if (state[child] == State::unseen) {
        if (depth + 1 > static_cast<std::size_t>(maxPropertyListDepth)) return nestedTooDeeply();
        if (auto opened = open(child); !opened) return opened;
        continue;
      }
      if (depth + 1 + height[child] > static_cast<std::size_t>(maxPropertyListDepth)) return nestedTooDeeply();
      frame.height = std::max(frame.height, height[child] + 1);
      frame.weight.add(weight[child], bound);
      continue;
    }
    Frame done = frame;
    stack.pop_back();
    state[done.object] = State::done;
    height[done.object] = done.height;
    weight[done.object] = done.weight;
    if (done.weight.values > bound.values) return tooManyValues();
    if (done.weight.bytes > bound.bytes) return tooLarge();
    if (!stack.empty()) {
      Frame& parent = stack.back();
      parent.height = std::max(parent.height, done.height + 1);
      parent.weight.add(done.weight, bound);
    }
  }
  return {};
}

// ---- XML form ---------------------------------------------------------------

// An element's name: up to white space, "/" or ">".
std::string_view elementName(std::string_view tag) {
  std::size_t end = tag.find_first_of(" \t\r\n/>", 1);
  return tag.substr(1, (end == std::string_view::npos ? tag.size() : end) - 1);
}

// The elements, counted from the tags alone: comments, CDATA sections,
// processing instructions and declarations are skipped, quoted attribute
// values may hold ">", and "<x/>" opens nothing. Every element but the
// plist element around the whole is a value; a key counts towards the
// element it is in. A text runs from the end of a tag, comment or CDATA
// section to the next "<".
std::expected<void, PropertyListError> checkXml(std::string_view text) {
  // The plist element and a leaf element around the deepest value.
  constexpr std::size_t maxElementDepth = maxPropertyListDepth + 2;
  // The keys directly inside each open element, outermost first.
  std::vector<std::size_t> keys;
  std::size_t values = 0;
  std::uint64_t referenceShift = 0;
  std::size_t at = text.find('<');
  auto skipPast = [&](std::string_view end) {
    std::size_t found = text.find(end, at);
    at = found == std::string_view::npos ? text.size() : found + end.size();
  };
  while (at < text.size()) {
    std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      skipPast("-->");
    } else if (rest.starts_with("<![CDATA[")) {
      skipPast("]]>");
    } else if (rest.starts_with("<?")) {
      skipPast("?>");
    } else if (rest.starts_with("<!")) {
      skipPast(">");
    } else if (rest.starts_with("</")) {
      if (!keys.empty()) keys.pop_back();
      skipPast(">");
    } else {
      // An opening tag: find its end outside quoted values.
      std::size_t end = at + 1;
      char quote = 0;
      for (; end < text.size(); ++end) {
        char c = text[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (end >= text.size()) break;
      std::string_view name = elementName(text.substr(at, end - at));
      if (!keys.empty() || name != "plist") {
        if (++values > maxPropertyListValues) return tooManyValues();
        if (name == "key" && !keys.empty() && ++keys.back() > maxXmlDictionaryKeys) return tooManyKeys();
      }
      if (text[end - 1] != '/') {
        if (keys.size() + 1 > maxElementDepth) return nestedTooDeeply();
        keys.push_back(0);
      }
      at = end + 1;
    }
    // The text up to the next tag, and the bytes decoding its references
    // moves.
    std::string_view run = text.substr(at);
    run = run.substr(0, run.find('<'));
    for (std::size_t reference = run.find('&'); reference != std::string_view::npos;
         reference = run.find('&', reference + 1)) {
      referenceShift += run.size() - reference;
      if (referenceShift > maxXmlReferenceShiftBytes) return tooManyReferences();
    }
    at += run.size();
  }
  return {};
}

}  // namespace

std::expected<void, PropertyListError> checkPropertyListLimits(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return tooLarge();
  if (bytes.starts_with(binaryMagic)) return checkBinary(bytes);
  return checkXml(bytes);
}

}  // namespace wf
