// Field cleaner, numeric entry field, the number format of averages and the
// exchange procedure used by every ordering.
#pragma once
#include "cp.h"
#include "order.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kit {

// Trims the blanks (code 32 only) around a NUL-terminated text, in place.
void filtr(char* Stroka);
// The same for a text of any length: the text without the blanks around it.
std::string trimmed(const std::string& s);

// The largest number the field takes: five digits.
inline constexpr long kNumMax = 99999;
// The largest a 16-bit field holds.
inline constexpr long kNum16Max = 32767;

// Reads a non-negative number typed at column x, row y of the window: digits
// (at most five), Backspace, Enter. Nothing typed gives 0. A digit that would
// take the number past `max` is refused like a sixth digit: not taken, not
// shown. A position outside the window starts the field at the cursor; the
// field keeps its start cell when the window scrolls.
long ReadNum(int x, int y, long max = kNumMax);
// The same field, cleared from (x, y) to the end of the line first.
long ReadNumClr(int x, int y, long max = kNumMax);

// The same field for a 16-bit value: digits beyond 32767 are refused.
int16_t ReadNum16(int x, int y);
inline int ReadInt(int x, int y) { return ReadNum16(x, y); }
// The field right after a prompt just written: at the cursor.
long ReadNumAtCursor(long max = kNumMax);
int16_t ReadNum16AtCursor();

// An average: six decimals rounded half up on the exact single-precision
// value, trailing zeros and a trailing point dropped; exponent notation below
// 0.0001 and from 10000000 on.
std::string formatAverage(float v);

// Texts compare byte by byte as unsigned code-page-866 codes.
inline int textCompare(const char* a, const char* b) { return std::strcmp(a, b); }

// The exchange procedure: each position i from the first, against each later
// position k in turn, exchanging the two when the entry at i belongs after the
// one at k. `after(a, b)` must be a strict comparison (a strict weak
// ordering). The same order, equal keys included, is computed in O(n log n)
// (order.h).
template <class T, class After>
void exchangeSort(std::vector<T>& v, After after) {
  exchangeOrderSort(v, after);
}

// Copies a text into a fixed-size field, cut to fit, the rest of the field zeroed.
template <std::size_t N>
void setText(char (&field)[N], const std::string& s) {
  std::memset(field, 0, N);
  std::memcpy(field, s.data(), s.size() < N - 1 ? s.size() : N - 1);
}

}  // namespace kit
