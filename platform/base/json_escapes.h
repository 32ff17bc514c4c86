#pragma once
// The bytes of a JSON string literal, for the writer (json_string.h) and the
// reader (json_reader.h) alike: which bytes stand as they are, and the short
// escapes of the rest.
#include <cstddef>

namespace wf {

// The short escapes: the letter after the backslash and the byte it stands
// for. The writer writes the first six for their bytes ("/" it writes as it
// is, and other controls as \u00xx); the reader takes all eight.
struct JsonShortEscape {
  char letter;
  char byte;
};
inline constexpr JsonShortEscape jsonShortEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'b', '\b'}, {'f', '\f'},
                                                       {'n', '\n'}, {'r', '\r'},  {'t', '\t'}, {'/', '/'}};

// The byte a short escape's letter stands for; 0 for a letter that has none.
constexpr char jsonUnescaped(char letter) {
  for (const JsonShortEscape& escape : jsonShortEscapes)
    if (escape.letter == letter) return escape.byte;
  return 0;
}

// The letter the writer escapes `byte` with; 0 for a byte written as it is
// or (a control without a short escape) as \u00xx.
constexpr char jsonEscapeLetter(char byte) {
  for (const JsonShortEscape& escape : jsonShortEscapes)
    if (escape.byte == byte && escape.letter != '/') return escape.letter;
  return 0;
}

// Whether a byte beyond ASCII ends a run: the reader checks such bytes as
// UTF-8 one character at a time; the writer has checked the text whole.
enum class JsonNonAscii { stops, passes };

// How many bytes from `p` on, up to `available`, stand in a string literal
// as they are: no double quote, backslash or control character (and, when
// they stop, no byte beyond ASCII). Many bytes at a time.
std::size_t jsonPlainRun(const char* p, std::size_t available, JsonNonAscii nonAscii);

}  // namespace wf
