#pragma once
// A reader of JSON text that hands out each value where it stands, for
// documents too large to hold a second time as a tree (a notebook of a
// hundred megabytes): the caller walks objects and arrays and reads strings
// and numbers straight into its own records.
//
// It accepts exactly what parseJson (platform/base/json.h) accepts: one
// whole document of valid UTF-8 (a leading byte order mark skipped), no
// trailing data, numbers that fit a double, no lone surrogate escapes, no
// control characters inside strings, at most 512 nested containers. The
// first error in the text stops the reader for good: every later call gives
// the same error, so a caller may stop at its own pace. The texts of these
// errors begin like parseJson's ("The given data was not valid JSON: ").
//
// Walking: enterObject, then nextKey until it gives none (each key followed
// by exactly one value read, skipped or entered); enterArray, then
// nextElement until it gives false (each true followed by one value).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"

namespace wf {

class JsonReader {
 public:
  enum class Kind { object, array, string, number, boolean, null };

  explicit JsonReader(std::string_view text);

  // The kind of the value that follows (white space skipped). Inline, as
  // it comes before every value read.
  [[nodiscard]] Decoded<Kind> peek() {
    if (error_) return stopped();
    skipWhiteSpace();
    if (at_ < text_.size()) {
      switch (text_[at_]) {
        case '{': return Kind::object;
        case '[': return Kind::array;
        case '"': return Kind::string;
        case 't':
        case 'f': return Kind::boolean;
        case 'n': return Kind::null;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return Kind::number;
        default: break;
      }
    }
    return noValue();
  }

  [[nodiscard]] Decoded<void> enterObject();
  // Enters the object a record's decoder stands at; any other value is
  // passed over whole, so reading goes on after it, and fails as a mismatch
  // with "Dictionary".
  [[nodiscard]] Decoded<void> enterRecord();
  // The next member's key, or none at the object's end (which is then
  // passed). The view lasts until the next call of the reader.
  [[nodiscard]] Decoded<std::optional<std::string_view>> nextKey();
  [[nodiscard]] Decoded<void> enterArray();
  // Whether another element follows; false at the array's end (passed).
  [[nodiscard]] Decoded<bool> nextElement();

  // The string's content, unescaped, replacing `out`.
  [[nodiscard]] Decoded<void> readString(std::string& out);
  // The same as a view: of the text itself when the string holds no escape,
  // else of `scratch`, which then holds it unescaped.
  [[nodiscard]] Decoded<std::string_view> readStringView(std::string& scratch);
  // Any number, as a double.
  [[nodiscard]] Decoded<double> readNumber();
  [[nodiscard]] Decoded<bool> readBoolean();
  [[nodiscard]] Decoded<void> readNull();
  // Passes over one whole value of any kind, checking it all the same.
  [[nodiscard]] Decoded<void> skipValue();
  // Only white space may follow the document.
  [[nodiscard]] Decoded<void> finish();

  // Where the next value begins (white space skipped), and where the
  // reader stands: the bytes of a value just read are text[begin, position).
  [[nodiscard]] Decoded<std::size_t> valueStart();
  std::size_t position() const { return at_; }
  // Set once the text proved not to be JSON.
  bool failed() const { return error_.has_value(); }

  // What a record's decoder keeps of one of its members while it reads the
  // object: whether it was there and, for a member given more than once,
  // the kind of its last value (the one that counts, as in a tree).
  struct Member {
    bool present = false;
    Kind kind = Kind::null;
  };
  // Reads the member's value with `read` (which reads exactly that value)
  // when it is of kind `wanted`, else passes over it; `member` notes it.
  template <class Read>
  [[nodiscard]] Decoded<void> readMember(Member& member, Kind wanted, Read&& read) {
    auto kind = peek();
    if (!kind) return std::unexpected(kind.error());
    member = Member{true, *kind};
    if (*kind == wanted) return read();
    return skipValue();
  }
  // After the object: a required member must be there with its kind
  // (`expected` names it as the document decoders do: "String", "Double",
  // "Bool", "Dictionary"); the failure lies under `key`.
  [[nodiscard]] static Decoded<void> required(const Member& member, std::string_view key, Kind kind,
                                             std::string_view expected);
  // An optional member may be missing or null; true when it holds a value
  // of its kind, a failure under `key` when it holds another.
  [[nodiscard]] static Decoded<bool> optional(const Member& member, std::string_view key, Kind kind,
                                             std::string_view expected);

  // The failure of a value of `found` kind where `expected` was wanted, in
  // the words of the document decoders (json.h): "Expected to decode String
  // but found number instead.", or, for null, that no value was found.
  static DecodeError mismatch(Kind found, std::string_view expected);
  // "object", "array", "string", "number", "boolean", "null".
  static std::string_view kindName(Kind kind);

  static constexpr int maxDepth = 512;

 private:
  std::unexpected<DecodeError> fail(std::string_view why);
  std::unexpected<DecodeError> stopped() const { return std::unexpected(*error_); }
  // Compact text has no white space between its tokens: one look passes it.
  void skipWhiteSpace() {
    if (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= ' ') skipWhiteSpaceRun();
  }
  void skipWhiteSpaceRun();
  // Why no value begins where peek() looked.
  std::unexpected<DecodeError> noValue();
  [[nodiscard]] Decoded<void> open(char bracket);
  // Reads the string literal at at_ (its opening quote) into `scratch` only
  // when it holds escapes; the content either way.
  [[nodiscard]] Decoded<std::string_view> literal(std::string& scratch);
  [[nodiscard]] Decoded<void> scanNumber(double* value);

  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  // The container just entered has had no key or element yet.
  bool first_ = false;
  // Holds a key, or a string read or passed, unescaped (when it has escapes).
  std::string key_;
  std::optional<DecodeError> error_;
};

}  // namespace wf
