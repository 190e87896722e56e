// The keyboard decoder of the scripted front end over fuzzed bytes: every
// code point it gives is a Unicode scalar value spelt by the bytes just fed,
// well-formed UTF-8 decodes to exactly its code points and malformed UTF-8
// is refused, and every key is a code page 866 byte.
#include <string>

#include "cp866.h"
#include "fuzz.h"

namespace {

// Well-formed UTF-8 (RFC 3629), checked independently of the decoder.
bool wellFormed(std::string_view s) {
  static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + std::size_t(n) >= s.size()) return false;
    char32_t u = b & (0x7F >> (n + 1));
    for (int k = 1; k <= n; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) return false;
      u = (u << 6) | (c & 0x3F);
    }
    if (u < kLeast[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    i += std::size_t(n) + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kit::Utf8Decoder dec;
  std::string decoded;  // the code points given, encoded again
  bool refused = false;
  std::u32string points;
  for (std::size_t i = 0; i < size; ++i) {
    char32_t u[2] = {0, 0};
    int n = dec.feed(data[i], u);
    fuzz::require(n >= 0 && n <= 2, "the decoder gave more than two code points for a byte");
    for (int k = 0; k < n; ++k) {
      if (u[k] == kit::Utf8Decoder::kRefused) {
        refused = true;
        continue;
      }
      fuzz::require(u[k] <= 0x10FFFF && !(u[k] >= 0xD800 && u[k] <= 0xDFFF), "not a scalar value",
                    std::to_string(uint32_t(u[k])));
      std::string enc;
      kit::appendUtf8(enc, u[k]);
      // The code point is spelt by the bytes that ended with this one.
      fuzz::require(enc.size() <= i + 1 && in.substr(i + 1 - enc.size(), enc.size()) == enc,
                    "a code point that the bytes fed do not spell", std::to_string(uint32_t(u[k])));
      decoded += enc;
      points.push_back(u[k]);
      int key = kit::unicodeToCp866(u[k]);
      fuzz::require(key >= -1 && key <= 255, "a key outside code page 866", std::to_string(key));
      if (key >= 0)
        fuzz::require(kit::cp866ToUnicode(static_cast<unsigned char>(key)) == u[k], "a key that is another character");
    }
  }
  bool cutShort = dec.midSequence();
  bool good = wellFormed(in);
  fuzz::require(good == (!refused && !cutShort), good ? "well-formed UTF-8 refused" : "malformed UTF-8 taken");
  if (good) fuzz::require(decoded == in, "well-formed UTF-8 decoded to other code points");

  // The edges of the suite: code page 866 text to UTF-8 and back is the same
  // text, and well-formed UTF-8 comes to code page 866 character by character.
  fuzz::require(kit::utf8ToCp866(kit::cp866ToUtf8(in)) == in, "code page 866 text changed by a round trip");
  if (good) {
    std::string expected;  // each character in code page 866, '?' where it has no form there
    for (char32_t u : points) {
      int c = kit::unicodeToCp866(u);
      expected += c < 0 ? '?' : char(c);
    }
    fuzz::require(kit::utf8ToCp866(in) == expected, "UTF-8 converted to other code page 866 text");
  }
  return 0;
}
