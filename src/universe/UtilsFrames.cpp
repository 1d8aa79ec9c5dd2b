// Sky frames for comparing the program with an almanac: the J2000 ecliptic the
// universe is built in, the ecliptic of date, and J2000 right ascension and
// declination.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "universe/Utils.h"

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;
constexpr double kObliquityJ2000 = 23.4392911 * kDeg;  // IAU 1976, the ecliptic's tilt to the equator
// Simulation tick of J2000 (2000-01-01 12:00) and ticks per Julian century.
constexpr double kJ2000Ticks = 630823248000000000.0;
constexpr double kTicksPerCentury = 36525.0 * 864000000000.0;
}  // namespace

double Utils::julianCenturies(DateTime date) {
  return (static_cast<double>(date.ticks) - kJ2000Ticks) / kTicksPerCentury;
}

Vector3d Utils::eclipticOfDate(const Vector3d& v, double t) {
  const double r = glm::length(v);
  if (r == 0.0) return v;
  // Ecliptic coordinates in the universe frame's axis order.
  const double lon0 = std::atan2(v.z, v.x);
  const double lat0 = std::asin(std::clamp(v.y / r, -1.0, 1.0));
  // The ecliptic of date is tilted by eta about the line at longitude Pi of
  // the J2000 ecliptic; the equinox has moved p along it.
  const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) * kArcsec;
  const double Pi = 174.876384 * kDeg + (-869.8089 * t + 0.03536 * t * t) * kArcsec;
  const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * kArcsec;
  const double a = std::cos(eta) * std::cos(lat0) * std::sin(Pi - lon0) - std::sin(eta) * std::sin(lat0);
  const double b = std::cos(lat0) * std::cos(Pi - lon0);
  const double c = std::cos(eta) * std::sin(lat0) + std::sin(eta) * std::cos(lat0) * std::sin(Pi - lon0);
  const double lon = p + Pi - std::atan2(a, b);
  const double lat = std::asin(std::clamp(c, -1.0, 1.0));
  return Vector3d(r * std::cos(lat) * std::cos(lon), r * std::sin(lat), r * std::cos(lat) * std::sin(lon));
}

Vector3d Utils::equatorialJ2000(const Vector3d& v) {
  // Ecliptic (X = v.x, Y = v.z, Z = v.y) turned about X by the obliquity.
  const double ce = std::cos(kObliquityJ2000), se = std::sin(kObliquityJ2000);
  return Vector3d(v.x, v.z * ce - v.y * se, v.z * se + v.y * ce);
}

Vector3d Utils::universeFromEquatorialJ2000(const Vector3d& e) {
  const double ce = std::cos(kObliquityJ2000), se = std::sin(kObliquityJ2000);
  return Vector3d(e.x, e.z * ce - e.y * se, e.y * ce + e.z * se);
}

void Utils::rightAscensionDeclination(const Vector3d& e, double& ra, double& dec) {
  const double r = glm::length(e);
  ra = std::atan2(e.y, e.x) / kDeg;
  if (ra < 0.0) ra += 360.0;
  dec = r > 0.0 ? std::asin(std::clamp(e.z / r, -1.0, 1.0)) / kDeg : 0.0;
}
