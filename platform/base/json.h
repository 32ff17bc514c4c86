#pragma once
// JSON conventions shared by every stored format and wire message.
//
// Json keeps object members sorted by key at every level (for outputs whose
// keys must be sorted); OrderedJson keeps them in insertion order (members
// written in declaration order). Decoding is strict and never throws: required
// members must be present with the exact JSON type, integers must be whole and
// in range of their field, optional members may be absent or null, and unknown
// members are ignored. Failures are DecodeError values that name where in the
// document they happened.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/uuid.h"

namespace wf {

// Passes a decoding failure on as propagate does, placed inside the given
// members or elements, innermost first:
//   if (!element) return propagateUnder(element, i);
template <class T, class... Keys>
std::unexpected<DecodeError> propagateUnder(Decoded<T>& failed, const Keys&... keys) {
  DecodeError error = std::move(failed).error();
  ((error = std::move(error).under(keys)), ...);
  return std::unexpected(std::move(error));
}

// Parses a whole document from UTF-8 bytes (a leading byte order mark is
// skipped). Invalid JSON, invalid UTF-8, numbers too large for a double,
// trailing data and nesting deeper than 512 levels fail with dataCorrupted.
Decoded<Json> parseJson(std::string_view bytes);

// ---- Values ---------------------------------------------------------------

Decoded<std::string> decodeString(const Json& value);
Decoded<bool> decodeBool(const Json& value);
// Any JSON number, as a double.
Decoded<double> decodeDouble(const Json& value);
// A string holding a UUID in canonical form, either letter case.
Decoded<Uuid> decodeUuid(const Json& value);
// A number of seconds since 2001-01-01 00:00:00 UTC.
Decoded<Date> decodeDate(const Json& value);
// A string of standard Base64 (padding required); the decoded bytes.
Decoded<std::string> decodeData(const Json& value);
// The value itself, when it is an object / an array.
Decoded<const Json*> decodeObject(const Json& value);
Decoded<const Json*> decodeArray(const Json& value);

namespace json_detail {
DecodeError mismatch(const Json& value, std::string_view expected);
DecodeError doesNotFit(const Json& value, std::string_view typeName);

template <class I>
constexpr std::string_view integerTypeName() {
  if constexpr (std::is_signed_v<I>) {
    switch (sizeof(I)) {
      case 1: return "Int8";
      case 2: return "Int16";
      case 4: return "Int32";
      default: return "Int64";
    }
  } else {
    switch (sizeof(I)) {
      case 1: return "UInt8";
      case 2: return "UInt16";
      case 4: return "UInt32";
      default: return "UInt64";
    }
  }
}

template <class F>
using DecodedType = typename std::invoke_result_t<F&, const Json&>::value_type;
}  // namespace json_detail

// A whole number that fits in I. A number written with a fraction or an
// exponent is accepted when its value is whole (3.0, 1e2); 1.5, -1 for an
// unsigned type, or 70000 for a 16-bit field fail with dataCorrupted.
template <std::integral I>
  requires(!std::same_as<I, bool>)
Decoded<I> decodeInteger(const Json& value) {
  constexpr std::string_view name = json_detail::integerTypeName<I>();
  if (!value.is_number()) return std::unexpected(json_detail::mismatch(value, name));
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (std::in_range<I>(number)) return static_cast<I>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (std::in_range<I>(number)) return static_cast<I>(number);
  } else {
    double number = value.get<double>();
    // Both bounds are powers of two, so exact as doubles.
    constexpr int bits = std::numeric_limits<I>::digits;
    const double upper = std::ldexp(1.0, bits);
    const double lower = std::is_signed_v<I> ? -upper : 0.0;
    if (std::isfinite(number) && std::trunc(number) == number && number >= lower && number < upper) {
      return static_cast<I>(number);
    }
  }
  return std::unexpected(json_detail::doesNotFit(value, name));
}

// Each element decoded by `decode`; the first failure fails the whole array.
template <class F>
Decoded<std::vector<json_detail::DecodedType<F>>> decodeArrayOf(const Json& value, F&& decode) {
  if (!value.is_array()) return std::unexpected(json_detail::mismatch(value, "Array"));
  std::vector<json_detail::DecodedType<F>> out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto element = decode(value[i]);
    if (!element) return propagateUnder(element, i);
    out.push_back(std::move(*element));
  }
  return out;
}

// ---- Members ----------------------------------------------------------------

// The member `key` of `object`, decoded by `decode` (one of the decodeX
// functions or a decoder of a nested record). Missing fails with keyNotFound;
// null is handed to `decode` (the value decoders fail it with valueNotFound).
template <class F>
Decoded<json_detail::DecodedType<F>> requiredMember(const Json& object, std::string_view key, F&& decode) {
  if (!object.is_object()) return std::unexpected(json_detail::mismatch(object, "Dictionary"));
  auto it = object.find(key);
  if (it == object.end()) return std::unexpected(DecodeError::keyNotFound(key));
  auto decoded = decode(*it);
  if (!decoded) return propagateUnder(decoded, key);
  return decoded;
}

// The member `key` when present and not null; none when missing or null. A
// present value of the wrong type still fails.
template <class F>
Decoded<std::optional<json_detail::DecodedType<F>>> optionalMember(const Json& object, std::string_view key,
                                                                    F&& decode) {
  if (!object.is_object()) return std::unexpected(json_detail::mismatch(object, "Dictionary"));
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::optional<json_detail::DecodedType<F>>();
  auto decoded = decode(*it);
  if (!decoded) return propagateUnder(decoded, key);
  return std::optional<json_detail::DecodedType<F>>(std::move(*decoded));
}

// ---- Enumerations with payloads ---------------------------------------------

// One case of an enumeration with payloads, stored as an object with one
// member named by the case. Members that name no case are ignored; none or
// several case members fail. `kindFromName` maps a member name to the case.
template <class Kind>
struct DecodedCase {
  Kind kind;
  const Json* payload;
};

template <class F>
auto decodeSingleCase(const Json& value, F&& kindFromName)
    -> Decoded<DecodedCase<typename std::invoke_result_t<F, std::string_view>::value_type>> {
  using Kind = typename std::invoke_result_t<F, std::string_view>::value_type;
  auto object = decodeObject(value);
  if (!object) return propagate(object);
  std::optional<DecodedCase<Kind>> found;
  int count = 0;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (auto kind = kindFromName(std::string_view(it.key()))) {
      ++count;
      found = DecodedCase<Kind>{*kind, &it.value()};
    }
  }
  if (count != 1) return std::unexpected(DecodeError::typeMismatch("Invalid number of keys found, expected one."));
  return *found;
}

// ---- Writing ----------------------------------------------------------------

// Compact text (no spaces, no line breaks), non-ASCII written as UTF-8, "/"
// not escaped, control characters as \uXXXX or their short escapes. Invalid
// UTF-8 inside strings is written as U+FFFD.
// Keys sorted at every level:
std::expected<std::string, EncodeError> dumpSorted(const Json& value);
std::expected<std::string, EncodeError> dumpSorted(const OrderedJson& value);
// Members in the order they were inserted:
std::expected<std::string, EncodeError> dumpInOrder(const OrderedJson& value);

}  // namespace wf
