#pragma once
// Composite formatting for the display texts, in the style "{0:f2} km/s":
//   {N}      argument N, integers plainly, reals with up to 15 significant digits
//   {N:fK}   fixed point with K decimals, halves rounded away from zero
//   {N:d}    integer in plain decimal (a real is rounded first)
//   {N:00}   integer with at least as many digits as zeros (leading zeros)
// "{{" and "}}" print single braces. Numbers use the display locale's decimal
// separator; a value that rounds to zero prints without a minus sign.
//
// The display locale is the user's (LC_NUMERIC and LC_TIME from the
// environment, read once) without touching the process-wide C locale, so
// number parsing elsewhere keeps its '.'.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace cosmo {

class FormatArg {
 public:
  FormatArg(double v) : isInt_(false), real_(v) {}  // NOLINT: implicit on purpose
  FormatArg(float v) : isInt_(false), real_(v) {}   // NOLINT
  FormatArg(int v) : isInt_(true), int_(v) {}       // NOLINT
  FormatArg(long v) : isInt_(true), int_(v) {}      // NOLINT
  FormatArg(long long v) : isInt_(true), int_(v) {}  // NOLINT
  bool isInt() const { return isInt_; }
  double real() const { return isInt_ ? static_cast<double>(int_) : real_; }
  int64_t integer() const { return int_; }

 private:
  bool isInt_;
  double real_ = 0.0;
  int64_t int_ = 0;
};

// Throws std::invalid_argument for a malformed pattern or a missing argument
// (a programming error: the patterns are fixed texts of the program).
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);

// `value` in fixed point with `decimals` digits after the separator, halves
// rounded away from zero ("{0:fK}").
std::string formatFixed(double value, int decimals);

// The display locale. `name` is a locale name ("C", "de_DE.UTF-8", "" for the
// environment's). Returns false, keeping the current one, when the system does
// not know the name. Tests set "C" to get reproducible texts.
bool setDisplayLocale(const std::string& name);
// Decimal separator of the display locale ("." in "C").
const std::string& displayDecimalPoint();
// Abbreviated month name, month 1..12, of the display locale; English when the
// locale has none or is "C"/"POSIX".
std::string displayMonthAbbreviation(int month);

}  // namespace cosmo
