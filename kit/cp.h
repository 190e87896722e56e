// Code page 866 texts written in the UTF-8 sources: "Меню"_cp is the text's
// code-page-866 bytes, converted while compiling. A character the code page
// has no place for does not compile. Every source text with characters
// beyond ASCII goes through this (the build checks it).
#pragma once
#include <cstddef>

namespace kit {

// Unicode code points of the code-page-866 bytes 0x80 to 0xFF.
inline constexpr char16_t kCp866High[128] = {
    // 0x80-0x9F: А-Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0-0xAF: а-п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: р-я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

namespace cp866_literal {

struct NoCp866Form {};  // thrown while compiling: makes the literal ill-formed

consteval char toCp866(char32_t u) {
  if (u < 0x80) return char(u);
  for (int i = 0; i < 128; ++i)
    if (kCp866High[i] == u) return char(0x80 + i);
  throw NoCp866Form{};
}

template <std::size_t N>
struct Cp866Text {
  char s[N] = {};
};

// The UTF-8 bytes in, the code-page-866 text out (N: the bytes and a NUL).
template <std::size_t N>
consteval Cp866Text<N> convert(const char (&in)[N]) {
  Cp866Text<N> out;
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < N;) {
    unsigned char b = static_cast<unsigned char>(in[i]);
    char32_t u = 0;
    int more = 0;
    if (b < 0x80) {
      u = b;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      more = 1;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      more = 2;
    } else {
      throw NoCp866Form{};  // four-byte characters are all beyond the code page
    }
    ++i;
    for (int k = 0; k < more; ++k, ++i) {
      if (i + 1 >= N || (static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) throw NoCp866Form{};
      u = (u << 6) | (static_cast<unsigned char>(in[i]) & 0x3F);
    }
    out.s[o++] = toCp866(u);
  }
  return out;  // the rest stays NUL
}

template <char... cs>
struct Converted {
  static constexpr char utf8[sizeof...(cs) + 1] = {cs..., 0};
  static constexpr Cp866Text<sizeof...(cs) + 1> value = convert(utf8);
};

}  // namespace cp866_literal
}  // namespace kit

// The literal operator takes the literal's characters as a template pack
// (a GNU form that GCC and Clang both accept; the standard class-type form
// crashes Clang 14 when it prints a failed constant evaluation).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <class C, C... cs>
constexpr const char* operator""_cp() {
  static_assert(sizeof(C) == 1, "code page 866 texts are narrow literals");
  return kit::cp866_literal::Converted<cs...>::value.s;
}
#pragma GCC diagnostic pop
