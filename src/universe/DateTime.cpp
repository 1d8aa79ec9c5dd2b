#include "universe/DateTime.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm,
// exact for every year of the range).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

const int64_t kEpochDays = daysFromCivil(1, 1, 1);  // 0001-01-01 relative to 1970

}  // namespace

bool DateTime::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::isValid(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int64_t fraction) {
  if (!isValid(year, month, day, hour, minute, second) || fraction < 0 || fraction >= TicksPerSecond) {
    throw std::out_of_range("DateTime: invalid calendar date or time of day");
  }
  const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
  ticks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond + fraction;
}

void DateTime::getDate(int& y, int& m, int& d) const { civilFromDays(ticks / TicksPerDay + kEpochDays, y, m, d); }

int DateTime::year() const {
  int y, m, d;
  getDate(y, m, d);
  return y;
}

int DateTime::month() const {
  int y, m, d;
  getDate(y, m, d);
  return m;
}

int DateTime::day() const {
  int y, m, d;
  getDate(y, m, d);
  return d;
}

int DateTime::dayOfYear() const {
  const int y = year();
  const int64_t jan1 = daysFromCivil(y, 1, 1) - kEpochDays;
  return static_cast<int>(ticks / TicksPerDay - jan1) + 1;
}

bool DateTime::canAdd(int64_t duration) const {
  // MinTicks is 0 and ticks is in range, so these comparisons cannot overflow.
  if (duration >= 0) return duration <= MaxTicks - ticks;
  return duration >= MinTicks - ticks;
}

DateTime DateTime::addTicks(int64_t duration) const {
  if (ticks < MinTicks || ticks > MaxTicks || !canAdd(duration)) {
    throw std::out_of_range("DateTime: the result is outside 0001-01-01 .. 9999-12-31");
  }
  return DateTime(ticks + duration);
}

DateTime DateTime::addTicksClamped(int64_t duration) const {
  if (ticks < MinTicks || ticks > MaxTicks) return clamp(ticks);
  if (canAdd(duration)) return DateTime(ticks + duration);
  return duration > 0 ? MaxValue() : MinValue();
}

DateTime DateTime::addSeconds(double seconds) const {
  const double t = std::round(seconds * static_cast<double>(TicksPerSecond));
  if (!std::isfinite(t) || std::fabs(t) > static_cast<double>(MaxTicks)) {
    throw std::out_of_range("DateTime: the result is outside 0001-01-01 .. 9999-12-31");
  }
  return addTicks(static_cast<int64_t>(t));
}

DateTime DateTime::addDays(double days) const { return addSeconds(days * 86400.0); }

DateTime DateTime::addYears(int years) const {
  int y, m, d;
  getDate(y, m, d);
  const int64_t ny = static_cast<int64_t>(y) + years;
  if (ny < 1 || ny > 9999) throw std::out_of_range("DateTime: the result is outside 0001-01-01 .. 9999-12-31");
  const int nd = std::min(d, daysInMonth(static_cast<int>(ny), m));
  return DateTime(static_cast<int>(ny), m, nd).addTicks(ticks % TicksPerDay);
}

std::string DateTime::toIsoString() const {
  int y, m, d;
  getDate(y, m, d);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, hour(), minute(), second());
  std::string out = buf;
  if (int64_t f = fractionTicks(); f != 0) {
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(f));
    std::string frac = buf;
    while (frac.back() == '0') frac.pop_back();
    out += frac;
  }
  out += 'Z';
  return out;
}

namespace {

// Reads exactly n decimal digits at text[pos]; false when they are not there.
bool readDigits(std::string_view text, size_t& pos, int n, int& out) {
  if (pos + static_cast<size_t>(n) > text.size()) return false;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const char c = text[pos + static_cast<size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += static_cast<size_t>(n);
  out = v;
  return true;
}

DateTime::ParseResult fail(std::string_view text, const std::string& reason) {
  return {std::nullopt, "invalid date \"" + std::string(text) + "\": " + reason};
}

}  // namespace

DateTime::ParseResult DateTime::parseIso(std::string_view text) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int64_t frac = 0;
  if (text.empty()) return fail(text, "empty text");
  if (text[0] == '+' || text[0] == '-') return fail(text, "the year must be 1 to 9999 (four digits)");
  if (!readDigits(text, pos, 4, y)) return fail(text, "expected a four-digit year (YYYY-MM-DD)");
  if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    return fail(text, "the year must be 1 to 9999 (four digits)");
  }
  if (pos >= text.size() || text[pos] != '-' || !readDigits(text, ++pos, 2, mo) || pos >= text.size() ||
      text[pos] != '-' || !readDigits(text, ++pos, 2, d)) {
    return fail(text, "expected YYYY-MM-DD");
  }
  if (y < 1) return fail(text, "the year must be 1 to 9999");
  if (mo < 1 || mo > 12) return fail(text, "month " + std::to_string(mo) + " is not 1 to 12");
  if (d < 1 || d > daysInMonth(y, mo)) {
    return fail(text, "day " + std::to_string(d) + " does not exist in that month");
  }
  bool hasTime = false;
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == 't' || text[pos] == ' ')) {
    ++pos;
    hasTime = true;
    if (!readDigits(text, pos, 2, h) || pos >= text.size() || text[pos] != ':' || !readDigits(text, ++pos, 2, mi)) {
      return fail(text, "expected a time hh:mm[:ss] after the date");
    }
    if (pos < text.size() && text[pos] == ':') {
      if (!readDigits(text, ++pos, 2, s)) return fail(text, "expected two digits of seconds");
      if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          if (digits < 7) frac = frac * 10 + (text[pos] - '0');
          ++digits;
          ++pos;
        }
        if (digits == 0) return fail(text, "expected digits after the decimal point of the seconds");
        for (int i = digits; i < 7; ++i) frac *= 10;
      }
    }
    if (h > 23) return fail(text, "hour " + std::to_string(h) + " is not 0 to 23");
    if (mi > 59) return fail(text, "minute " + std::to_string(mi) + " is not 0 to 59");
    if (s > 59) return fail(text, "second " + std::to_string(s) + " is not 0 to 59");
  }
  int64_t offsetSeconds = 0;
  if (pos < text.size()) {
    const char c = text[pos];
    if (!hasTime) return fail(text, "unexpected text after the date");
    if (c == 'Z' || c == 'z') {
      ++pos;
    } else if (c == '+' || c == '-') {
      ++pos;
      int oh = 0, om = 0;
      if (!readDigits(text, pos, 2, oh)) return fail(text, "expected a zone offset +hh:mm");
      if (pos < text.size() && text[pos] == ':') {
        if (!readDigits(text, ++pos, 2, om)) return fail(text, "expected a zone offset +hh:mm");
      } else if (pos < text.size()) {
        if (!readDigits(text, pos, 2, om)) return fail(text, "expected a zone offset +hh:mm");
      }
      if (oh > 23 || om > 59) return fail(text, "zone offset out of range");
      offsetSeconds = (c == '+' ? 1 : -1) * (oh * 3600 + om * 60);
    } else {
      return fail(text, "unexpected text after the time");
    }
    if (pos != text.size()) return fail(text, "unexpected text after the zone");
  }
  const DateTime local(y, mo, d, h, mi, s, frac);
  const int64_t shift = -offsetSeconds * TicksPerSecond;
  if (!local.canAdd(shift)) return fail(text, "the instant in UTC is outside 0001-01-01 .. 9999-12-31");
  return {local.addTicks(shift), {}};
}
