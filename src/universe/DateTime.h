#pragma once
// The simulated date: a signed 64-bit count of 100 ns ticks since
// 0001-01-01 00:00:00 in the proleptic Gregorian calendar, read as UTC.
// Durations are plain tick counts (int64_t). The representable range is
// MinValue (0001-01-01 00:00:00) to MaxValue (9999-12-31 23:59:59.9999999);
// the checked operations throw std::out_of_range outside it, the *Clamped
// ones stop on the nearest limit instead.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DateTime {
  static constexpr int64_t TicksPerMillisecond = 10000;
  static constexpr int64_t TicksPerSecond = 10000000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
  // Days from 0001-01-01 to 10000-01-01.
  static constexpr int64_t DaysTo10000 = 3652059;
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = DaysTo10000 * TicksPerDay - 1;

  int64_t ticks = 0;

  constexpr DateTime() = default;
  constexpr explicit DateTime(int64_t t) : ticks(t) {}
  // Calendar date and time of day; `fractionTicks` (0..9 999 999) is added to
  // the seconds. Throws std::out_of_range for a component outside its range
  // (year 1..9999, month 1..12, day within the month, hour 0..23, ...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int64_t fractionTicks = 0);

  static constexpr DateTime MinValue() { return DateTime(MinTicks); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
  // True when the components name a real date and time (see the constructor).
  static bool isValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);
  // Clamps a raw tick count onto the representable range.
  static constexpr DateTime clamp(int64_t t) {
    return DateTime(t < MinTicks ? MinTicks : (t > MaxTicks ? MaxTicks : t));
  }

  // ---- calendar fields (UTC)
  int year() const;
  int month() const;
  int day() const;
  int dayOfYear() const;  // 1..366
  int hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  int minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  int second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  int64_t fractionTicks() const { return ticks % TicksPerSecond; }  // below the second
  // 0 = Sunday .. 6 = Saturday (0001-01-01 was a Monday).
  int dayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }
  // The same day at 00:00:00.
  DateTime date() const { return DateTime(ticks - ticks % TicksPerDay); }
  // Year, month and day in one pass.
  void getDate(int& year, int& month, int& day) const;

  // ---- arithmetic
  // Checked: throws std::out_of_range when the result leaves the range
  // (overflow of the 64-bit count included).
  DateTime addTicks(int64_t duration) const;
  DateTime addSeconds(double seconds) const;
  DateTime addDays(double days) const;
  DateTime addYears(int years) const;  // Feb 29 becomes Feb 28 in a common year
  // Stops on MinValue / MaxValue instead of failing.
  DateTime addTicksClamped(int64_t duration) const;
  // Whether addTicks(duration) stays in range.
  bool canAdd(int64_t duration) const;
  // this - other, as a duration.
  int64_t operator-(const DateTime& other) const { return ticks - other.ticks; }

  constexpr auto operator<=>(const DateTime&) const = default;

  // ---- ISO 8601
  // "2026-12-23T00:00:00Z"; the fraction is added (7 digits, trailing zeros
  // dropped) only when the date has one.
  std::string toIsoString() const;

  struct ParseResult;
  // Accepts "YYYY-MM-DD", "YYYY-MM-DDThh:mm", "YYYY-MM-DDThh:mm:ss" and
  // "YYYY-MM-DDThh:mm:ss.fffffff" (' ' or 't' may replace 'T'), optionally
  // followed by "Z" or an offset "+hh:mm", "-hh:mm", "+hhmm" or "+hh". Text
  // without a zone is UTC. Fractions beyond 100 ns are truncated. The result
  // is converted to UTC; bad text, impossible fields and instants outside the
  // representable range fail with a reason.
  static ParseResult parseIso(std::string_view text);
};

struct DateTime::ParseResult {
  std::optional<DateTime> value;
  std::string error;  // empty when value is set
  explicit operator bool() const { return value.has_value(); }
};
