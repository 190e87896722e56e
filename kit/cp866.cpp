#include "cp866.h"

#include "cp.h"

namespace kit {
namespace {

const auto& kHigh = kCp866High;

}  // namespace

char32_t cp866ToUnicode(unsigned char c) { return c < 0x80 ? char32_t(c) : char32_t(kHigh[c - 0x80]); }

int unicodeToCp866(char32_t u) {
  if (u < 0x80) return int(u);
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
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

bool Utf8Decoder::feed(unsigned char b, char32_t& out) {
  if (need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      cp_ = (cp_ << 6) | (b & 0x3F);
      if (--need_ == 0) {
        out = cp_;
        return true;
      }
      return false;
    }
    need_ = 0;  // broken sequence: report it, then treat this byte afresh
    char32_t again;
    if (feed(b, again)) {
      out = again;  // the broken sequence is dropped in favour of the new character
      return true;
    }
    return false;
  }
  if (b < 0x80) {
    out = b;
    return true;
  }
  if ((b & 0xE0) == 0xC0) {
    cp_ = b & 0x1F;
    need_ = 1;
  } else if ((b & 0xF0) == 0xE0) {
    cp_ = b & 0x0F;
    need_ = 2;
  } else if ((b & 0xF8) == 0xF0) {
    cp_ = b & 0x07;
    need_ = 3;
  } else {
    out = 0xFFFD;
    return true;
  }
  return false;
}

std::string utf8ToCp866(std::string_view s) {
  std::string out;
  Utf8Decoder dec;
  for (unsigned char b : s) {
    char32_t u;
    if (dec.feed(b, u)) {
      int c = unicodeToCp866(u);
      out += c < 0 ? '?' : char(c);
    }
  }
  return out;
}

}  // namespace kit
