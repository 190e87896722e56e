// Times of day written as hours, a hyphen and minutes ("09-30", "9-30").
#pragma once
#include <optional>
#include <string_view>

namespace kit {

// Minutes since midnight of a time of day: one or two digits of hours
// (0 to 23), a hyphen, two digits of minutes (0 to 59). Nothing for any other
// text (no hyphen, letters, minutes above 59, hours above 23).
std::optional<int> clockMinutes(std::string_view t);
inline bool isClockTime(std::string_view t) { return clockMinutes(t).has_value(); }

// The minutes from `from` to `to`, both times of day; a visit that passes
// midnight (the end earlier than the start) counts on into the next day.
int minutesBetween(int from, int to);

}  // namespace kit
