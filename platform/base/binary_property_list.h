#pragma once
// Writing the binary property-list form ("bplist00") ourselves, so that a
// dictionary that changes one entry at a time can be written again by
// encoding only the entries that changed: each entry is encoded on its own
// into a piece that a caller keeps, and a file is handed out as a list of
// pieces to write one after another, without joining them into one copy.
//
// The file is what the binary form allows and every reader takes: strings
// in ASCII or UTF-16, integers in the fewest bytes (a negative one in eight),
// reals and dates as 64-bit doubles (dates keep their full precision), and
// object references four bytes wide, so that an entry's bytes do not depend
// on how many objects the whole file holds. Equal values are not shared.
//
// Values are written as they are: check them with checkPropertyList first
// (a text that is not valid UTF-8 would not read back as it was).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/property_list.h"

namespace wf {

class BinaryPropertyList {
 public:
  // A reference inside an entry: where it is in the entry's bytes, and the
  // object it names, counted from the entry's first object.
  struct Reference {
    std::uint64_t at = 0;
    std::uint64_t object = 0;
  };

  // One dictionary entry, its key's object and its value's objects, with
  // references counted from the entry's first object. The bytes of a data
  // or ASCII text value are not copied: the entry keeps the value.
  class Entry {
   public:
    Entry(std::string_view key, std::shared_ptr<const PropertyValue> value);

    std::size_t objectCount() const { return offsets_.size(); }
    // The bytes of its objects.
    std::size_t size() const { return bytes_.size() + payload_.size(); }

   private:
    friend class BinaryPropertyList;
    std::shared_ptr<const PropertyValue> value_;
    // The objects, then the value's own bytes when they are not copied.
    std::string bytes_;
    std::string_view payload_;
    // Where each object starts, in object order: the key first, the value's
    // own object last.
    std::vector<std::uint64_t> offsets_;
    std::vector<Reference> references_;
  };

  // A whole file whose top object is a dictionary of entries, as pieces that
  // point into the entries and into this object: keep both while writing.
  class DictionaryFile {
   public:
    // The entries in this order; their keys must differ.
    explicit DictionaryFile(std::span<const Entry* const> entries);
    DictionaryFile(const DictionaryFile&) = delete;
    DictionaryFile& operator=(const DictionaryFile&) = delete;

    std::span<const std::string_view> pieces() const { return pieces_; }
    // The pieces joined.
    std::string bytes() const;

   private:
    // Entries whose references had to move, copied.
    std::vector<std::string> moved_;
    // The top dictionary, the offset table and the trailer.
    std::string end_;
    std::vector<std::string_view> pieces_;
  };

  // A whole file whose top object is `value`.
  static std::string encode(const PropertyValue& value);
};

}  // namespace wf
