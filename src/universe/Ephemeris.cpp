#include "universe/Ephemeris.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

#include "universe/DateTime.h"
#include "universe/Utils.h"

namespace {

constexpr double kAU = 1.495978707e11;        // m
constexpr double kDay = 86400.0;              // s
constexpr double kMsPerDay = 86400000.0;
constexpr double kJdOfMillisecondZero = 1721425.5;  // 0001-01-01 00:00, proleptic Gregorian
constexpr double kMsPerYear = 365.2425 * kMsPerDay;  // mean Gregorian year

// Years as a decimal number (for Delta T and the hand-over, where a day does
// not matter): 1.0 is 0001-01-01.
double decimalYear(int64_t timeMs) { return 1.0 + static_cast<double>(timeMs) / kMsPerYear; }

// Delta T = TT - UT1 in seconds: Espenak and Meeus, "Five Millennium Canon of
// Solar Eclipses" (NASA/TP-2006-214141), the polynomial expressions.
double deltaTPolynomial(double y) {
  auto p = [](double t, std::initializer_list<double> c) {
    double r = 0.0, x = 1.0;
    for (double k : c) {
      r += k * x;
      x *= t;
    }
    return r;
  };
  if (y < -500.0 || y >= 2150.0) {
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
  }
  if (y < 500.0) return p(y / 100.0, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
  if (y < 1600.0)
    return p((y - 1000.0) / 100.0, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
  if (y < 1700.0) return p(y - 1600.0, {120.0, -0.9808, -0.01532, 1.0 / 7129.0});
  if (y < 1800.0) return p(y - 1700.0, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0});
  if (y < 1860.0)
    return p(y - 1800.0,
             {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
  if (y < 1900.0) return p(y - 1860.0, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0});
  if (y < 1920.0) return p(y - 1900.0, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  if (y < 1941.0) return p(y - 1920.0, {21.20, 0.84493, -0.076100, 0.0020936});
  if (y < 1961.0) return p(y - 1950.0, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0});
  if (y < 1986.0) return p(y - 1975.0, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0});
  if (y < 2005.0) return p(y - 2000.0, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  if (y < 2050.0) return p(y - 2000.0, {62.92, 0.32217, 0.005589});
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}

// TT - UTC from the leap-second table, or false outside it (before 1960, or
// from the first year the library calls dubious: its table may lack leap
// seconds announced after its release).
bool leapSecondOffset(int64_t timeMs, double& seconds) {
  const DateTime d(timeMs * DateTime::TicksPerMillisecond);
  int y, m, day;
  d.getDate(y, m, day);
  const double fd = static_cast<double>(timeMs % static_cast<int64_t>(kMsPerDay)) / kMsPerDay;
  double dat = 0.0;
  if (eraDat(y, m, day, fd, &dat) != 0) return false;
  seconds = 32.184 + dat;
  return true;
}

// The ends of the leap-second table as decimal years, and TT - UTC there.
struct TableEnds {
  double firstYear, lastYear, firstOffset, lastOffset;
};
const TableEnds& tableEnds() {
  static const TableEnds ends = [] {
    auto ms = [](int y) { return DateTime(y, 1, 1).ticks / DateTime::TicksPerMillisecond; };
    TableEnds e{decimalYear(ms(1960)), 0.0, 0.0, 0.0};
    leapSecondOffset(ms(1960), e.firstOffset);
    int y = 1961;
    double s;
    while (y < 9999 && leapSecondOffset(ms(y), s)) ++y;
    // The table holds up to the last millisecond before year y.
    e.lastYear = decimalYear(ms(y));
    leapSecondOffset(ms(y) - 1, e.lastOffset);
    return e;
  }();
  return ends;
}

// Years over which the polynomial's gap to the table's value at either end fades.
constexpr double kFadeYears = 100.0;

// J2000 equatorial AU and AU/day to the universe frame in metres and m/s.
Ephemeris::State fromLibrary(const double pv[2][3]) {
  Ephemeris::State s;
  s.position = Utils::universeFromEquatorialJ2000(Vector3d(pv[0][0], pv[0][1], pv[0][2])) * kAU;
  s.velocity = Utils::universeFromEquatorialJ2000(Vector3d(pv[1][0], pv[1][1], pv[1][2])) * (kAU / kDay);
  return s;
}

// The Moon's geocentric state, kept for the last time asked: the Earth and
// the Moon both need it in the same frame.
Ephemeris::State moonState(int64_t timeMs) {
  static int64_t cachedTime = INT64_MIN;
  static Ephemeris::State cached;
  if (timeMs != cachedTime) {
    double jd1, jd2, pv[2][3];
    Ephemeris::julianDateTT(timeMs, jd1, jd2);
    eraMoon98(jd1, jd2, pv);
    cached = fromLibrary(pv);
    cachedTime = timeMs;
  }
  return cached;
}

}  // namespace

namespace Ephemeris {

double terrestrialMinusUtc(int64_t timeMs) {
  double s;
  if (leapSecondOffset(timeMs, s)) return s;
  const TableEnds& e = tableEnds();
  const double y = decimalYear(timeMs);
  const double poly = deltaTPolynomial(y);
  // Joined to the table at either end, the gap fading over a century, so
  // that the time scale (and with it every body) never jumps.
  if (y < e.firstYear) {
    const double gap = e.firstOffset - deltaTPolynomial(e.firstYear);
    return poly + gap * std::max(0.0, 1.0 - (e.firstYear - y) / kFadeYears);
  }
  const double gap = e.lastOffset - deltaTPolynomial(e.lastYear);
  return poly + gap * std::max(0.0, 1.0 - (y - e.lastYear) / kFadeYears);
}

void julianDateUtc(int64_t timeMs, double& jd1, double& jd2) {
  const int64_t dayMs = static_cast<int64_t>(kMsPerDay);
  int64_t days = timeMs / dayMs, rest = timeMs % dayMs;
  if (rest < 0) {
    rest += dayMs;
    --days;
  }
  jd1 = kJdOfMillisecondZero + static_cast<double>(days);
  jd2 = static_cast<double>(rest) / kMsPerDay;
}

void julianDateTT(int64_t timeMs, double& jd1, double& jd2) {
  // Every body of a frame asks for the same date: the last one is kept.
  static int64_t cachedTime = INT64_MIN;
  static double cached1 = 0.0, cached2 = 0.0;
  if (timeMs != cachedTime) {
    julianDateUtc(timeMs, cached1, cached2);
    cached2 += terrestrialMinusUtc(timeMs) / kDay;
    cachedTime = timeMs;
  }
  jd1 = cached1;
  jd2 = cached2;
}

double seriesWeight(int64_t timeMs) {
  constexpr double kFirst = 1000.0, kLast = 3000.0, kBlend = 30.0;
  const double y = decimalYear(timeMs);
  double x;
  if (y >= kFirst && y <= kLast) return 1.0;
  if (y < kFirst)
    x = (y - (kFirst - kBlend)) / kBlend;
  else
    x = ((kLast + kBlend) - y) / kBlend;
  if (x <= 0.0) return 0.0;
  // Smoothstep: no kink in the motion at either end of the hand-over.
  return x * x * (3.0 - 2.0 * x);
}

State seriesState(OrbitSeries series, int64_t timeMs) {
  if (series == OrbitSeries::None) return {};
  if (series == OrbitSeries::Moon) return moonState(timeMs);
  double jd1, jd2, pv[2][3];
  julianDateTT(timeMs, jd1, jd2);
  // Outside 1000-3000 the library flags its result as less accurate (status
  // 1) but still gives it; the hand-over weights it down there.
  eraPlan94(jd1, jd2, static_cast<int>(series), pv);
  State s = fromLibrary(pv);
  if (series == OrbitSeries::Earth) {
    // The library's third body is the Earth-Moon barycentre.
    const State moon = moonState(timeMs);
    s.position -= moon.position * kMoonShare;
    s.velocity -= moon.velocity * kMoonShare;
  }
  return s;
}

}  // namespace Ephemeris
