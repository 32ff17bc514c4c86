#pragma once
// The JSON types, the decoding error and the encoding error, without the JSON
// library's full definition: a header that only declares coding functions
// includes this, and the sources that read or build documents include
// json.h. The full definition costs every file that sees it seconds of
// compile time.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace wf {

// Members sorted by key at every level.
using Json = nlohmann::json;
// Members in insertion order.
using OrderedJson = nlohmann::ordered_json;

// Why a document did not decode, in the categories of the platform's decoder.
struct DecodeError {
  enum class Kind {
    dataCorrupted,  // not JSON, or a value of the right type that is not acceptable
    keyNotFound,    // a required member is missing
    typeMismatch,   // a value of another JSON type
    valueNotFound,  // null where a value is required
  };

  Kind kind = Kind::dataCorrupted;
  // Where it happened: member names joined by ".", array positions as "[i]"
  // (for example "[0].action.insertDate.format"); empty for the document.
  std::string codingPath;
  std::string message;

  static DecodeError dataCorrupted(std::string message);
  static DecodeError keyNotFound(std::string_view key);
  static DecodeError typeMismatch(std::string message);
  static DecodeError valueNotFound(std::string message);

  // The same error, one level further out: inside member `key` / element `index`.
  DecodeError under(std::string_view key) &&;
  DecodeError under(std::size_t index) &&;

  // The message followed by the coding path, for diagnostic lines.
  std::string description() const;

  friend bool operator==(const DecodeError&, const DecodeError&) = default;
};

template <class T>
using Decoded = std::expected<T, DecodeError>;

// Why a value could not be written: only non-finite numbers, which JSON
// cannot hold (writing them as null would make the file undecodable later).
struct EncodeError {
  std::string codingPath;
  std::string message;
  std::string description() const;
  friend bool operator==(const EncodeError&, const EncodeError&) = default;
};

}  // namespace wf
