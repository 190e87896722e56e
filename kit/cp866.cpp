#include "cp866.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "cp.h"

namespace kit {
namespace {

const auto& kHigh = kCp866High;

// The code points of the upper half in ascending order, each with its byte.
const std::array<std::pair<char16_t, unsigned char>, 128>& byCodePoint() {
  static const auto table = [] {
    std::array<std::pair<char16_t, unsigned char>, 128> t{};
    for (int i = 0; i < 128; ++i) t[std::size_t(i)] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// The UTF-8 forms of the upper half, worked out once.
struct Form {
  char bytes[3];
  uint8_t n;
};
const std::array<Form, 128>& upperForms() {
  static const auto table = [] {
    std::array<Form, 128> t{};
    for (int i = 0; i < 128; ++i) {
      std::string u;
      appendUtf8(u, kHigh[i]);
      t[std::size_t(i)].n = static_cast<uint8_t>(u.size());
      u.copy(t[std::size_t(i)].bytes, u.size());
    }
    return t;
  }();
  return table;
}

}  // namespace

char32_t cp866ToUnicode(unsigned char c) { return c < 0x80 ? char32_t(c) : char32_t(kHigh[c - 0x80]); }

int unicodeToCp866(char32_t u) {
  if (u < 0x80) return int(u);
  if (u >= 0x410 && u <= 0x43F) return int(0x80 + (u - 0x410));  // А-п, the most of any Russian text
  if (u >= 0x440 && u <= 0x44F) return int(0xE0 + (u - 0x440));  // р-я
  if (u > 0xFFFF) return -1;
  const auto& t = byCodePoint();
  auto it = std::lower_bound(t.begin(), t.end(), std::pair<char16_t, unsigned char>(char16_t(u), 0));
  return it != t.end() && it->first == u ? int(it->second) : -1;
}

std::size_t utf8Form(unsigned char c, char out[3]) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  const Form& f = upperForms()[c - 0x80u];
  for (std::size_t k = 0; k < f.n; ++k) out[k] = f.bytes[k];
  return f.n;
}

void recodeToUtf8(std::string& s, std::size_t from) {
  const auto& forms = upperForms();
  std::size_t grow = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) grow += forms[c - 0x80u].n - 1u;
  }
  if (grow == 0) return;  // nothing beyond ASCII
  std::size_t r = s.size(), w = s.size() + grow;
  s.resize(w);
  while (r > from) {  // from the end, so nothing is overwritten before it is read
    unsigned char c = static_cast<unsigned char>(s[--r]);
    if (c < 0x80) {
      s[--w] = char(c);
      continue;
    }
    const Form& f = forms[c - 0x80u];
    w -= f.n;
    for (std::size_t k = 0; k < f.n; ++k) s[w + k] = f.bytes[k];
  }
}

void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += char(u);
  } else if (u < 0x800) {
    out += char(0xC0 | (u >> 6));
    out += char(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += char(0xE0 | (u >> 12));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  } else {
    out += char(0xF0 | (u >> 18));
    out += char(0x80 | ((u >> 12) & 0x3F));
    out += char(0x80 | ((u >> 6) & 0x3F));
    out += char(0x80 | (u & 0x3F));
  }
}

std::string cp866ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) appendUtf8(out, cp866ToUnicode(c));
  return out;
}

int Utf8Decoder::feed(unsigned char b, char32_t out[2]) {
  int n = 0;
  if (need_ > 0) {
    if (b >= lo_ && b <= hi_) {
      cp_ = (cp_ << 6) | (b & 0x3F);
      lo_ = 0x80;
      hi_ = 0xBF;
      if (--need_ > 0) return 0;
      out[0] = cp_;
      return 1;
    }
    need_ = 0;  // cut short: refused, and this byte starts afresh
    out[n++] = kRefused;
  }
  lo_ = 0x80;
  hi_ = 0xBF;
  if (b < 0x80) {
    out[n++] = b;
    return n;
  }
  int need = utf8Lead(b, lo_, hi_);
  if (need < 0) {
    out[n++] = kRefused;  // a stray continuation byte, C0, C1, F5 to FF
    return n;
  }
  cp_ = b & (0xFFu >> (need + 2));  // the lead's own bits: 5, 4 or 3
  need_ = need;
  return n;
}

std::string utf8ToCp866(std::string_view s) {
  std::string out;
  Utf8Decoder dec;
  for (unsigned char b : s) {
    char32_t u[2];
    int n = dec.feed(b, u);
    for (int i = 0; i < n; ++i) {
      int c = unicodeToCp866(u[i]);
      out += c < 0 ? '?' : char(c);
    }
  }
  if (dec.midSequence()) out += '?';  // cut short by the end of the text
  return out;
}

}  // namespace kit
