#include "fields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console.h"

namespace kit {

std::string trimmed(const std::string& s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void filtr(char* Stroka) {
  std::string t = trimmed(Stroka);
  std::memcpy(Stroka, t.c_str(), t.size() + 1);
}

namespace {

long numberField(int x, int y, bool clearFirst, long max) {
  Screen& s = screen();
  gotoxy(x, y);  // ignored outside the window: the field starts at the cursor
  const Screen::Mark start = s.mark();
  if (clearFirst) clreol();
  char digits[6] = {0};
  int count = 0;
  long value = 0;
  for (;;) {
    int k = getch();
    if (k == kEnter) break;
    if (k == kBackspace) {
      if (count == 0) continue;
      digits[--count] = 0;
      value /= 10;
      // Back to the first digit (where it stands after any scrolling), the
      // cells of the old digits blanked (also those wrapped onto the next
      // row), the line cleared, the digits left written again.
      if (s.moveTo(start)) {
        s.write(std::string(std::size_t(count) + 1, ' '));
        s.moveTo(start);
        clreol();
        cputs(digits);
      } else {
        s.eraseBack();
      }
    } else if (k >= '0' && k <= '9' && count < 5 && value * 10 + (k - '0') <= max) {
      digits[count++] = char(k);
      digits[count] = 0;
      value = value * 10 + (k - '0');
      s.put(static_cast<unsigned char>(k));
    }
  }
  return value;
}

// Adds one unit in the last place of a decimal digit string; true on carry out.
bool incrementDigits(std::string& d) {
  for (std::size_t i = d.size(); i-- > 0;) {
    if (d[i] == '9') {
      d[i] = '0';
    } else {
      ++d[i];
      return false;
    }
  }
  return true;
}

// The exact value of |v| as "int.frac" digits, rounded half up to `places` decimals.
std::string roundedFixed(double v, int places) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.200f", v);  // exact: a float has at most 149 fraction digits
  std::string s(buf);
  std::size_t dot = s.find('.');
  std::string ip = s.substr(0, dot), fp = s.substr(dot + 1);
  bool up = fp[places] >= '5';
  fp.resize(places);
  if (up) {
    std::string all = ip + fp;
    if (incrementDigits(all)) all.insert(all.begin(), '1');
    ip = all.substr(0, all.size() - places);
    fp = all.substr(all.size() - places);
  }
  while (!fp.empty() && fp.back() == '0') fp.pop_back();
  return fp.empty() ? ip : ip + "." + fp;
}

}  // namespace

long ReadNum(int x, int y, long max) { return numberField(x, y, false, max); }
long ReadNumAtCursor(long max) { return numberField(wherex(), wherey(), false, max); }
long ReadNumClr(int x, int y, long max) { return numberField(x, y, true, max); }
int16_t ReadNum16(int x, int y) { return static_cast<int16_t>(numberField(x, y, false, kNum16Max)); }
int16_t ReadNum16AtCursor() { return static_cast<int16_t>(ReadNumAtCursor(kNum16Max)); }

std::string formatAverage(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
  double v = f;  // exact
  std::string sign = v < 0 ? "-" : "";
  double a = std::fabs(v);
  if (a == 0) return "0";
  if (a >= 0.0001 && a < 10000000.0) {
    // a is m * 2^e exactly (a float's 24-bit mantissa); a * 10^6 rounded
    // half up is found in integers, where it never exceeds 2^44.
    int exp = 0;
    double fr = std::frexp(a, &exp);
    uint64_t n = uint64_t(std::ldexp(fr, 24)) * 1000000u;
    int e = exp - 24;
    uint64_t q;
    if (e >= 0) {
      q = n << e;
    } else if (-e < 63) {
      uint64_t one = uint64_t(1) << -e;
      q = (n >> -e) + (((n & (one - 1)) << 1) >= one ? 1 : 0);
    } else {
      q = 0;
    }
    if (q == 0) return "0";
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    uint64_t frac = q % 1000000u;
    if (frac != 0) {
      int places = 6;
      while (frac % 10 == 0) {
        frac /= 10;
        --places;
      }
      for (int i = 0; i < places; ++i, frac /= 10) *--p = char('0' + frac % 10);
      *--p = '.';
    }
    uint64_t whole = q / 1000000u;
    do {
      *--p = char('0' + whole % 10);
      whole /= 10;
    } while (whole != 0);
    if (v < 0) *--p = '-';
    return std::string(p, std::size_t(end - p));
  }
  int e = int(std::floor(std::log10(a)));
  double m = a / std::pow(10.0, e);
  if (m >= 10) {
    m /= 10;
    ++e;
  } else if (m < 1) {
    m *= 10;
    --e;
  }
  std::string mant = roundedFixed(m, 5);
  if (mant.rfind("10", 0) == 0 && (mant.size() == 2 || mant[2] == '.')) {  // 9.999999 rounded up
    mant.resize(1);
    ++e;
  }
  char ex[16];
  std::snprintf(ex, sizeof ex, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return sign + mant + ex;
}

}  // namespace kit
