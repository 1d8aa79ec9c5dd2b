#include "universe/BodyRotation.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "universe/Ephemeris.h"
#include "universe/Utils.h"

namespace {
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kJ2000 = 2451545.0;
constexpr int64_t kMsPerDay = 86400000;

Vector3d unitFromRaDec(double ra, double dec) {
  return Vector3d(std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec));
}
}  // namespace

namespace BodyRotation {

Axes iauAxes(const RotationElements& el, int64_t timeMs) {
  double jd1, jd2;
  Ephemeris::julianDateTT(timeMs, jd1, jd2);
  const double d = (jd1 - kJ2000) + jd2;
  const double T = d / 36525.0;
  double ra = el.poleRightAscension + el.poleRightAscensionRate * T;
  double dec = el.poleDeclination + el.poleDeclinationRate * T;
  // W grows by hundreds of degrees a day: reduced before the terms are added
  // so that the sum keeps its precision centuries from J2000.
  double w = el.primeMeridian + std::fmod(el.primeMeridianRate * d, 360.0);
  for (size_t k = 0; k + 4 < el.terms.size(); k += 5) {
    const double arg = (el.terms[k] + el.terms[k + 1] * T) * kDeg;
    ra += el.terms[k + 2] * std::sin(arg);
    dec += el.terms[k + 3] * std::cos(arg);
    w += el.terms[k + 4] * std::sin(arg);
  }
  ra *= kDeg;
  dec *= kDeg;
  w *= kDeg;
  const Vector3d pole = unitFromRaDec(ra, dec);
  const Vector3d node(-std::sin(ra), std::cos(ra), 0.0);  // ascending node of the equator
  const Vector3d x = std::cos(w) * node + std::sin(w) * glm::cross(pole, node);
  return Axes(x, glm::cross(pole, x), pole);
}

Axes earthAxes(int64_t timeMs) {
  // The precession moves the pole by 0.0056 degrees a year: one matrix a day.
  static int64_t precessionDay = INT64_MIN;
  static double rbp[3][3];
  double tt1, tt2, ut1, ut2;
  Ephemeris::julianDateTT(timeMs, tt1, tt2);
  Ephemeris::julianDateUtc(timeMs, ut1, ut2);
  const int64_t day = timeMs / kMsPerDay;
  if (day != precessionDay) {
    eraPmat06(tt1, tt2, rbp);
    precessionDay = day;
  }
  const double gmst = eraGmst06(ut1, ut2, tt1, tt2);
  double m[3][3];
  eraCr(rbp, m);
  eraRz(gmst, m);
  // The rows of the celestial-to-terrestrial matrix are the Earth's axes.
  return Axes(Vector3d(m[0][0], m[0][1], m[0][2]), Vector3d(m[1][0], m[1][1], m[1][2]),
              Vector3d(m[2][0], m[2][1], m[2][2]));
}

Axes axesFromPole(const Vector3d& pole, const Vector3d& towardsMeridian) {
  const Vector3d z = glm::normalize(pole);
  Vector3d x = towardsMeridian - glm::dot(towardsMeridian, z) * z;
  const double len = glm::length(x);
  if (!(len > 1e-12)) {
    // Along the pole: any meridian will do.
    x = glm::cross(std::fabs(z.z) < 0.9 ? Vector3d(0, 0, 1) : Vector3d(1, 0, 0), z);
    x = glm::normalize(x);
  } else {
    x /= len;
  }
  return Axes(x, glm::cross(z, x), z);
}

void poleAndMeridian(const Axes& axes, double& ra, double& dec, double& w) {
  const Vector3d pole = axes[2];
  Utils::rightAscensionDeclination(pole, ra, dec);
  // The node: where the body's equator crosses the celestial equator going
  // north. For a pole at the celestial pole any direction is a node; the
  // IAU's convention then takes right ascension 90 degrees (alpha0 + 90).
  Vector3d node = glm::cross(Vector3d(0, 0, 1), pole);
  if (glm::length(node) < 1e-12) node = Vector3d(-std::sin(ra * kDeg), std::cos(ra * kDeg), 0.0);
  node = glm::normalize(node);
  const Vector3d x = axes[0];
  w = std::atan2(glm::dot(x, glm::cross(pole, node)), glm::dot(x, node)) / kDeg;
  if (w < 0.0) w += 360.0;
}

void latitudeLongitude(const Axes& axes, const Vector3d& e, double& lat, double& lon) {
  const Vector3d u = glm::normalize(e);
  lat = std::asin(std::clamp(glm::dot(u, axes[2]), -1.0, 1.0)) / kDeg;
  lon = std::atan2(glm::dot(u, axes[1]), glm::dot(u, axes[0])) / kDeg;
}

void subsolarPoint(int64_t timeMs, const Vector3d& sunFromEarth, double& lat, double& lon) {
  latitudeLongitude(earthAxes(timeMs), Utils::equatorialJ2000(sunFromEarth), lat, lon);
}

Quaternion surfaceRotation(const Axes& axes) {
  const Vector3d x = Utils::universeFromEquatorialJ2000(axes[0]);
  const Vector3d y = Utils::universeFromEquatorialJ2000(axes[1]);
  const Vector3d z = Utils::universeFromEquatorialJ2000(axes[2]);
  // The mesh's -x is longitude 0, its -z longitude 90 east and +y the north
  // pole; the universe frame is mirrored against the equatorial one, which
  // these signs undo, so the result is a proper rotation.
  const glm::mat3 m(glm::vec3(-x), glm::vec3(z), glm::vec3(-y));
  return glm::normalize(glm::quat_cast(m));
}

Axes axesOfSurface(const Quaternion& q) {
  const Vector3d x = -Vector3d(q * Vector3(1, 0, 0)), y = -Vector3d(q * Vector3(0, 0, 1)), z(q * Vector3(0, 1, 0));
  return Axes(Utils::equatorialJ2000(x), Utils::equatorialJ2000(y), Utils::equatorialJ2000(z));
}

}  // namespace BodyRotation
