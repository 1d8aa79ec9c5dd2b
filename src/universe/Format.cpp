#include "universe/Format.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace cosmo {
namespace {

const char* const kEnglishMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct DisplayLocale {
  std::string decimalPoint = ".";
  std::string months[12];
};

// Reads the separator and month names of `name` through a private locale
// object; false when the system has no such locale.
bool loadLocale(const std::string& name, DisplayLocale& out) {
  locale_t loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return false;
  const char* dp = nl_langinfo_l(RADIXCHAR, loc);
  out.decimalPoint = dp && *dp ? dp : ".";
  const bool plain = name == "C" || name == "POSIX";
  for (int i = 0; i < 12; ++i) {
    const char* m = plain ? nullptr : nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc);
    std::string text = m ? m : "";
    // Some locales pad the short names with spaces (" 1月"); the date reads
    // better without.
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    out.months[i] = text.empty() ? kEnglishMonths[i] : text;
  }
  freelocale(loc);
  return true;
}

DisplayLocale& displayLocale() {
  static DisplayLocale locale = [] {
    DisplayLocale l;
    if (!loadLocale("", l)) loadLocale("C", l);
    return l;
  }();
  return locale;
}

// Adds one unit in the last digit of a string of decimal digits and '.'.
void incrementDigits(std::string& s) {
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] == '.') continue;
    if (s[i] < '9') {
      ++s[i];
      return;
    }
    s[i] = '0';
  }
  s.insert(s.begin(), '1');
}

std::string localiseSeparator(std::string s) {
  const std::string& dp = displayLocale().decimalPoint;
  if (dp != ".") {
    if (size_t p = s.find('.'); p != std::string::npos) s.replace(p, 1, dp);
  }
  return s;
}

std::string formatInteger(int64_t v, int minDigits) {
  const bool negative = v < 0;
  // Magnitude as unsigned so that the smallest 64-bit value survives.
  const uint64_t mag = negative ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v);
  std::string digits = std::to_string(mag);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// Real rounded half away from zero to an integer, clamped to 64 bits.
int64_t roundToInteger(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r >= 9.2233720368547758e18) return INT64_MAX;
  if (r <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<int64_t>(r);
}

[[noreturn]] void badPattern(std::string_view pattern, const char* why) {
  throw std::invalid_argument("format pattern \"" + std::string(pattern) + "\": " + why);
}

}  // namespace

std::string formatFixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  const bool negative = std::signbit(value);
  const double mag = std::fabs(value);
  // printf rounds correctly on the exact binary value, which sends exact halves
  // to the even digit (2.5 -> "2"). To send them away from zero, look at the
  // exact expansion: 45 more digits settle it for up to 20 decimals, since a
  // double at least 5e-21 has no more than about 120 binary fraction digits.
  constexpr int kExtra = 45;
  std::vector<char> buf(400);
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals + kExtra, mag);
  std::string exact = buf.data();
  const size_t point = exact.find('.');
  const std::string tail = exact.substr(point + 1 + static_cast<size_t>(decimals));
  std::string out;
  if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos) {
    out = exact.substr(0, point + (decimals > 0 ? 1 + static_cast<size_t>(decimals) : 0));
    incrementDigits(out);
  } else {
    std::snprintf(buf.data(), buf.size(), "%.*f", decimals, mag);
    out = buf.data();
  }
  const bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !allZero) out.insert(out.begin(), '-');
  return localiseSeparator(out);
}

std::string format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  const FormatArg* argv = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '}') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      badPattern(pattern, "lone '}'");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    const size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) badPattern(pattern, "unclosed '{'");
    const std::string_view item = pattern.substr(i + 1, close - i - 1);
    i = close;
    const size_t colon = item.find(':');
    const std::string_view indexText = item.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    if (indexText.empty() || indexText.find_first_not_of("0123456789") != std::string_view::npos) {
      badPattern(pattern, "placeholder without an argument number");
    }
    const size_t index = static_cast<size_t>(std::atoi(std::string(indexText).c_str()));
    if (index >= args.size()) badPattern(pattern, "argument number beyond the arguments given");
    const FormatArg& arg = argv[index];
    if (spec.empty()) {
      if (arg.isInt()) {
        out += formatInteger(arg.integer(), 1);
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", arg.real());
        out += localiseSeparator(buf);
      }
    } else if (spec[0] == 'f' || spec[0] == 'F') {
      const std::string_view n = spec.substr(1);
      if (n.find_first_not_of("0123456789") != std::string_view::npos) badPattern(pattern, "bad fixed-point spec");
      const int decimals = n.empty() ? 2 : std::atoi(std::string(n).c_str());
      out += formatFixed(arg.real(), decimals);
    } else if (spec[0] == 'd' || spec[0] == 'D') {
      const std::string_view n = spec.substr(1);
      if (n.find_first_not_of("0123456789") != std::string_view::npos) badPattern(pattern, "bad integer spec");
      const int minDigits = n.empty() ? 1 : std::atoi(std::string(n).c_str());
      out += formatInteger(arg.isInt() ? arg.integer() : roundToInteger(arg.real()), minDigits);
    } else if (spec.find_first_not_of('0') == std::string_view::npos) {
      out += formatInteger(arg.isInt() ? arg.integer() : roundToInteger(arg.real()), static_cast<int>(spec.size()));
    } else {
      badPattern(pattern, "unknown format spec");
    }
  }
  return out;
}

bool setDisplayLocale(const std::string& name) {
  DisplayLocale l;
  if (!loadLocale(name, l)) return false;
  displayLocale() = l;
  return true;
}

const std::string& displayDecimalPoint() { return displayLocale().decimalPoint; }

std::string displayMonthAbbreviation(int month) {
  if (month < 1 || month > 12) return {};
  return displayLocale().months[month - 1];
}

}  // namespace cosmo
