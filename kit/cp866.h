// Code page 866 <-> Unicode: the one table the suite uses at its edges
// (screen, keyboard, file names, messages on the real terminal).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kit {

// How a text file holds its characters: code page 866, one byte each, or
// UTF-8, with or without a byte-order mark at its start.
struct TextEncoding {
  bool utf8 = false;
  bool bom = false;  // UTF-8 that begins with a byte-order mark
  bool operator==(const TextEncoding&) const = default;
};

// The byte-order mark of UTF-8 (three bytes).
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Unicode code point of a code-page-866 byte (ASCII maps to itself).
char32_t cp866ToUnicode(unsigned char c);
// Code-page-866 byte for a code point, or -1 when the code page has none.
int unicodeToCp866(char32_t u);

std::string cp866ToUtf8(std::string_view s);
// Characters without a code-page-866 form, and refused sequences, become '?'.
std::string utf8ToCp866(std::string_view s);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t u);

// The UTF-8 form of a code-page-866 byte in out (1 to 3 bytes); gives its length.
std::size_t utf8Form(unsigned char c, char out[3]);
// Turns the code-page-866 text from `from` to the end of `s` into UTF-8.
void recodeToUtf8(std::string& s, std::size_t from);

// The continuation bytes a UTF-8 lead byte calls for (1 to 3), with the
// range the first of them must lie in (the rest lie in 0x80 to 0xBF); -1 for
// a byte that begins no well-formed sequence (a continuation byte, C0, C1,
// F5 to FF). Overlong forms, surrogates and code points above U+10FFFF are
// kept out by the range.
inline int utf8Lead(unsigned char b, unsigned char& lo, unsigned char& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) return 1;  // C0 and C1 could only start overlong forms
  if (b >= 0xE0 && b <= 0xEF) {
    if (b == 0xE0) lo = 0xA0;  // below: overlong
    if (b == 0xED) hi = 0x9F;  // above: the surrogates
    return 2;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (b == 0xF0) lo = 0x90;  // below: overlong
    if (b == 0xF4) hi = 0x8F;  // above: beyond U+10FFFF
    return 3;
  }
  return -1;
}

// Follows bytes block by block: are they well-formed UTF-8 so far, and do
// they hold a character of more than one byte?
class Utf8Scan {
 public:
  // False once the bytes are no UTF-8 (the rest need not be looked at).
  bool feed(const char* bytes, std::size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < n) {
      if (need_ == 0) {
        while (i + 8 <= n) {  // ASCII eight bytes at a time
          uint64_t w;
          std::memcpy(&w, p + i, sizeof w);
          if (w & 0x8080808080808080ull) break;
          i += 8;
        }
        if (i == n) break;
        unsigned char b = p[i++];
        if (b < 0x80) continue;
        multiByte_ = true;
        if (b >= 0xC2 && b <= 0xDF && i < n && (p[i] & 0xC0) == 0x80) {  // two bytes: all of Cyrillic
          ++i;
          continue;
        }
        need_ = utf8Lead(b, lo_, hi_);
        if (need_ < 0) return bad();
      } else {
        unsigned char b = p[i++];
        if (b < lo_ || b > hi_) return bad();
        lo_ = 0x80;
        hi_ = 0xBF;
        --need_;
      }
    }
    return true;
  }
  bool wellFormed() const { return !bad_ && need_ == 0; }
  bool multiByte() const { return multiByte_; }
  // Bytes a text reader takes for UTF-8 (well-formed with a character of
  // more than one byte). A text that begins with the byte-order mark is
  // taken for UTF-8 too: `head` is its first bytes (three or fewer).
  bool readAsUtf8(std::string_view head) const {
    return head.substr(0, 3) == std::string_view(kUtf8Bom) || (wellFormed() && multiByte());
  }

 private:
  bool bad() {
    bad_ = true;
    return false;
  }
  int need_ = 0;
  unsigned char lo_ = 0x80, hi_ = 0xBF;
  bool bad_ = false;
  bool multiByte_ = false;
};

// Incremental UTF-8 decoder for byte streams (keyboard input). It takes only
// well-formed sequences: an overlong form, a surrogate, a code point above
// U+10FFFF, a stray continuation byte or a sequence cut short is refused.
class Utf8Decoder {
 public:
  static constexpr char32_t kRefused = 0xFFFD;
  // Feeds one byte; gives how many code points it completes (0, 1 or 2) in
  // out[0], out[1]. A refused sequence gives kRefused; a byte that cuts a
  // sequence short gives kRefused for it and then is read afresh.
  int feed(unsigned char b, char32_t out[2]);
  // True while a sequence has begun and is not complete.
  bool midSequence() const { return need_ > 0; }

 private:
  char32_t cp_ = 0;
  int need_ = 0;  // continuation bytes still to come
  unsigned char lo_ = 0x80, hi_ = 0xBF;  // the range of the next one
};

}  // namespace kit
