#pragma once
// Calendar date as a count of 100 ns ticks since 0001-01-01 00:00:00 UTC
// (proleptic Gregorian), years 1 to 9999. Minimal first version; the clock
// code extends it with calendar arithmetic, parsing and formatting.
#include <cstdint>

struct DateTime {
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = 3155378975999999999;
  int64_t ticks = 0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t t) : ticks(t) {}
  static constexpr DateTime MinValue() { return DateTime(MinTicks); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
  constexpr auto operator<=>(const DateTime&) const = default;
};
