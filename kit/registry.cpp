#include "registry.h"

#include <cstdio>

#include "cp866.h"

namespace kit {

std::string numberedFileName(long n, const char* prefix) {
  return std::string(prefix) + std::to_string(n) + ".typ";
}

std::string textKeyFileName(const char* key) {
  std::string out;
  for (std::size_t i = 0; key[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    char32_t u = cp866ToUnicode(c);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || (c == '.' && i > 0) ||
                  (u >= 0x0400 && u <= 0x045F);  // Cyrillic letters of the code page
    if (letter) {
      appendUtf8(out, u);
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      out += esc;
    }
  }
  if (out.empty()) out = "%";  // the empty key; no other key maps to a lone '%'
  if (out == "tmp") out = "%74mp";  // 't' is never escaped otherwise, so this stays unique
  return out + ".typ";
}

}  // namespace kit
