/*
 * Parses bytes into a JSON tree of bounded depth, checks single values of a tree against a wanted
 * type, and writes trees back as compact text. Failures come back as values: parseJson converts
 * the parser's exceptions, and the decoders return errors without an enclosing path, to which
 * callers add keys and indexes through under(). All writing passes through dumpCompact, which
 * refuses non-finite numbers before producing text.
 */
#include "platform/base/json.h"

#include <cstring>

#include "platform/base/base64.h"

namespace wf {
namespace {

// Deeper documents are refused, as the platform's reader does; it also keeps
// every recursive walk over a parsed document (writing, comparing) shallow.
constexpr int maxDepth = 512;

// Thrown out of the parser callback to stop parsing at once; returning false there would only drop
// the value and read on. Not being a Json::exception, it reaches its own catch in parseJson.
struct TooDeep {};

// Keys are joined with a dot and indexes are not: "items" before "[2].name" gives "items[2].name",
// while "[2]" before "name" gives "[2].name".
std::string prependPath(std::string_view component, const std::string& path) {
  std::string out(component);
  if (!path.empty()) {
    if (path.front() != '[') out.push_back('.');
    out += path;
  }
  return out;
}

// nlohmann's texts start with "[json.exception.parse_error.101] "; the rest
// says where and why.
std::string withoutExceptionTag(const char* what) {
  std::string_view text(what);
  if (text.starts_with("[json.exception.")) {
    auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

// Walks depth first and returns the first nan or infinity with its path, or nothing. For an
// infinity at b in {"a": [1, {"b": ...}]} the path grows from "a" to "a[1]" to "a[1].b".
template <class J>
std::optional<EncodeError> findNonFinite(const J& value, const std::string& path) {
  switch (value.type()) {
    case nlohmann::detail::value_t::number_float: {
      double number = value.template get<double>();
      if (!std::isfinite(number)) {
        // nan is tested first, since it compares false with 0 and would otherwise be called inf.
        std::string name = std::isnan(number) ? "nan" : (number < 0 ? "-inf" : "inf");
        return EncodeError{path, "Unable to encode the non-finite number " + name + " in JSON."};
      }
      return std::nullopt;
    }
    case nlohmann::detail::value_t::object:
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (auto error = findNonFinite(it.value(), path.empty() ? it.key() : path + "." + it.key())) return error;
      }
      return std::nullopt;
    case nlohmann::detail::value_t::array:
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (auto error = findNonFinite(value[i], path + "[" + std::to_string(i) + "]")) return error;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

template <class J>
std::expected<std::string, EncodeError> dumpCompact(const J& value) {
  // Must come before dump, which writes non-finite numbers as null without complaint.
  if (auto error = findNonFinite(value, "")) return std::unexpected(std::move(*error));
  // No indentation, non-ASCII text left unescaped, and invalid UTF-8 replaced by U+FFFD where the
  // default handler would throw.
  return value.dump(-1, ' ', false, J::error_handler_t::replace);
}

}  // namespace

DecodeError DecodeError::dataCorrupted(std::string message) {
  return DecodeError{Kind::dataCorrupted, {}, std::move(message)};
}

DecodeError DecodeError::keyNotFound(std::string_view key) {
  return DecodeError{Kind::keyNotFound, std::string(key), "No value associated with key \"" + std::string(key) + "\"."};
}

DecodeError DecodeError::typeMismatch(std::string message) {
  return DecodeError{Kind::typeMismatch, {}, std::move(message)};
}

DecodeError DecodeError::valueNotFound(std::string message) {
  return DecodeError{Kind::valueNotFound, {}, std::move(message)};
}

// Puts an outer step at the front of the path, so calls go from the innermost container outwards:
// under("name"), then under(2), then under("items") gives "items[2].name". The error it is called
// on is moved from.
DecodeError DecodeError::under(std::string_view key) && {
  codingPath = prependPath(key, codingPath);
  return std::move(*this);
}

DecodeError DecodeError::under(std::size_t index) && {
  codingPath = prependPath("[" + std::to_string(index) + "]", codingPath);
  return std::move(*this);
}

std::string DecodeError::description() const {
  if (codingPath.empty()) return message;
  return message + " (at " + codingPath + ")";
}

std::string EncodeError::description() const {
  if (codingPath.empty()) return message;
  return message + " (at " + codingPath + ")";
}

Decoded<Json> parseJson(std::string_view bytes) {
  // The outermost container arrives with depth 0, so the 512th level has depth 511 and passes, and
  // the 513th throws.
  auto limitDepth = [](int depth, Json::parse_event_t event, Json&) {
    // `depth` counts the containers around the one that starts.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    // The last two arguments let the parser throw and make it refuse comments.
    Json document = Json::parse(bytes.begin(), bytes.end(), limitDepth, true, false);
    // The parser takes a NUL byte for the end of the text and never looks
    // past it. No JSON text holds one outside a string (inside, it is
    // refused), so after a whole document it is text that is not JSON: a
    // file whose length grew before its data reached the disk ends so.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
      // The offset counts from 0 and the message from 1: for "{}" followed by a NUL, at is 2 and
      // byte 3 is reported.
      const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
      return std::unexpected(DecodeError::dataCorrupted(
          "The given data was not valid JSON: syntax error at byte " + std::to_string(at + 1) +
          ": a NUL byte follows the document; expected end of input"));
    }
    return document;
  } catch (const TooDeep&) {
    return std::unexpected(DecodeError::dataCorrupted("The given data was not valid JSON: nested more than " +
                                                      std::to_string(maxDepth) + " levels deep."));
  } catch (const Json::exception& e) {
    return std::unexpected(
        DecodeError::dataCorrupted("The given data was not valid JSON: " + withoutExceptionTag(e.what())));
  }
}

namespace json_detail {

// null gets a kind of its own, so callers can tell an empty value from a wrong one. Where "String"
// is expected, a 5 reads "Expected to decode String but found number instead."
DecodeError mismatch(const Json& value, std::string_view expected) {
  if (value.is_null()) {
    return DecodeError::valueNotFound("Expected " + std::string(expected) + " value but found null instead.");
  }
  return DecodeError::typeMismatch("Expected to decode " + std::string(expected) + " but found " +
                                   value.type_name() + " instead.");
}

DecodeError doesNotFit(const Json& value, std::string_view typeName) {
  return DecodeError::dataCorrupted("Parsed JSON number <" + value.dump() + "> does not fit in " +
                                    std::string(typeName) + ".");
}

}  // namespace json_detail

Decoded<std::string> decodeString(const Json& value) {
  if (!value.is_string()) return std::unexpected(json_detail::mismatch(value, "String"));
  return value.get<std::string>();
}

Decoded<bool> decodeBool(const Json& value) {
  if (!value.is_boolean()) return std::unexpected(json_detail::mismatch(value, "Bool"));
  return value.get<bool>();
}

// is_number takes integers too, so 3 decodes as 3.0; integers beyond 2^53 may be rounded.
Decoded<double> decodeDouble(const Json& value) {
  if (!value.is_number()) return std::unexpected(json_detail::mismatch(value, "Double"));
  return value.get<double>();
}

Decoded<Uuid> decodeUuid(const Json& value) {
  if (!value.is_string()) return std::unexpected(json_detail::mismatch(value, "String"));
  auto uuid = Uuid::parse(value.get_ref<const std::string&>());
  if (!uuid) return std::unexpected(DecodeError::dataCorrupted("Attempted to decode UUID from invalid UUID string."));
  return *uuid;
}

Decoded<Date> decodeDate(const Json& value) {
  if (!value.is_number()) return std::unexpected(json_detail::mismatch(value, "Double"));
  return Date{value.get<double>()};
}

Decoded<std::string> decodeData(const Json& value) {
  if (!value.is_string()) return std::unexpected(json_detail::mismatch(value, "String"));
  auto bytes = base64Decode(value.get_ref<const std::string&>());
  if (!bytes) return std::unexpected(DecodeError::dataCorrupted("Encountered Data is not valid Base64."));
  return std::move(*bytes);
}

// The pointer refers to the caller's own value and is valid only while that value lives and stays
// in place.
Decoded<const Json*> decodeObject(const Json& value) {
  if (!value.is_object()) return std::unexpected(json_detail::mismatch(value, "Dictionary"));
  return &value;
}

Decoded<const Json*> decodeArray(const Json& value) {
  if (!value.is_array()) return std::unexpected(json_detail::mismatch(value, "Array"));
  return &value;
}

std::expected<std::string, EncodeError> dumpSorted(const Json& value) { return dumpCompact(value); }

std::expected<std::string, EncodeError> dumpSorted(const OrderedJson& value) {
  // Converting to Json is what gives up the insertion order; dumpCompact writes members in
  // whatever order the container yields them.
  return dumpCompact(Json(value));
}

std::expected<std::string, EncodeError> dumpInOrder(const OrderedJson& value) { return dumpCompact(value); }

}  // namespace wf
