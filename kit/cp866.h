// Code page 866 <-> Unicode: the one table the suite uses at its edges
// (screen, keyboard, file names, messages on the real terminal).
#pragma once
#include <string>
#include <string_view>

namespace kit {

// Unicode code point of a code-page-866 byte (ASCII maps to itself).
char32_t cp866ToUnicode(unsigned char c);
// Code-page-866 byte for a code point, or -1 when the code page has none.
int unicodeToCp866(char32_t u);

std::string cp866ToUtf8(std::string_view s);
// Characters without a code-page-866 form become '?'.
std::string utf8ToCp866(std::string_view s);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t u);

// Incremental UTF-8 decoder for byte streams (keyboard input).
class Utf8Decoder {
 public:
  // Feeds one byte; returns true and sets `out` when a code point is complete.
  // An invalid sequence yields U+FFFD.
  bool feed(unsigned char b, char32_t& out);

 private:
  char32_t cp_ = 0;
  int need_ = 0;
};

}  // namespace kit
