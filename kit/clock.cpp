/*
 * Parses a time of day by shape, then by digits, and measures spans in minutes.
 */
#include "clock.h"

namespace kit {

std::optional<int> clockMinutes(std::string_view t) {
  std::size_t dash = t.find('-');
  // Neither side of the hyphen can be empty here; digits would read an empty one as 0.
  if (dash == std::string_view::npos || dash == 0 || dash > 2 || t.size() != dash + 3) return std::nullopt;
  auto digits = [](std::string_view d) {
    int v = 0;
    for (char c : d) {
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  int h = digits(t.substr(0, dash)), m = digits(t.substr(dash + 1));
  if (h < 0 || m < 0 || h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

// From 1410 to 15 gives 15 + 1440 - 1410 = 45; equal times give 0, not a day.
int minutesBetween(int from, int to) { return to >= from ? to - from : to + 24 * 60 - from; }

}  // namespace kit
