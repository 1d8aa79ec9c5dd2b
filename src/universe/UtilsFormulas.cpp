// Orbital and astronomical formulas: parking-orbit limits, vector helpers,
// temperatures, smoothing, the blinking table, Hohmann transfers and launch
// windows. Steps marked single precision are computed in float on purpose: the
// values shown elsewhere were derived with the same rounding.
#include <cmath>
#include <limits>

#include "camera/SpaceCamera.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/Planet.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Translator.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

float Utils::blinkingValues[Utils::totalBlinkingValues] = {};
int32_t Utils::blinkingTime = 0;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 2.0 * kPi;

// Integer part of a real, as the formulas use it; NaN gives 0 and values past
// the 64-bit range stop at its ends instead of being undefined.
int64_t truncate64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Brings a phase into (-pi, pi] by whole turns.
double wrapPhase(double c) {
  if (c < -kPi) c += static_cast<double>(truncate64(1.0 - c / k2Pi)) * k2Pi;
  if (c > kPi) c -= static_cast<double>(truncate64(c / k2Pi + 1.0)) * k2Pi;
  return c;
}

// A negative wait w moved forward by whole synodic periods 2 pi / (nd - no).
int64_t addSynodicPeriods(int64_t w, double dn, bool originSlower) {
  const double k = static_cast<double>(truncate64(std::fabs(static_cast<double>(w) / (k2Pi / dn)) + 1.0));
  const int64_t periods = truncate64(2.0 * k * kPi / dn);
  return originSlower ? w + periods : w - periods;
}

// Mean longitude from the stored (last positioned) mean anomaly.
double meanLongitude(const SpaceObject* o) { return o->meanAnomaly + o->argPeriapsis + o->longAscendingNode; }

// 8 G M of the origin's parent: G M in single precision, the factor 8 in double.
double eightGM(const SpaceObject* origin) {
  const SpaceObject* parent = origin->parentSpaceObject;
  if (!parent) return 0.0;
  const float gm = parent->mass * Constants::G;
  return 8.0 * static_cast<double>(gm);
}

DateTime plusMilliseconds(DateTime d, double ms) {
  const int64_t whole = truncate64(ms);
  const int64_t limit = std::numeric_limits<int64_t>::max() / DateTime::TicksPerMillisecond;
  if (whole > limit) return DateTime::MaxValue();
  if (whole < -limit) return DateTime::MinValue();
  return d.addTicksClamped(whole * DateTime::TicksPerMillisecond);
}

// The destination as its label shows it. A label is translated by its body
// on that body's next frame, so right after start-up (or for a label set
// again in English) it may still hold the English node name: the dictionary
// is applied here as well, and a text that is already Chinese is no key.
std::string labelText(const SpaceObject* body) {
  if (body->label) {
    if (auto* text = body->label->getComponent<TextLabel>()) return Translator::translate(text->text);
  }
  return body->displayName();
}

}  // namespace

double Utils::geostationaryAltitude(const SpaceObject* spaceObject) {
  // A body that does not turn has no orbit that keeps pace with its surface.
  if (spaceObject->rotationPeriod == 0.0) return std::numeric_limits<double>::infinity();
  const double omega = k2Pi / (spaceObject->rotationPeriod * 24.0 * 3600.0);
  const float gm = spaceObject->mass * 6.67384e-11f;
  const float r = static_cast<float>(std::cbrt(static_cast<double>(gm) / (omega * omega)));
  return static_cast<double>(r) - static_cast<double>(spaceObject->radius);
}

double Utils::maxOrbitAltitude(const SpaceObject* spaceObject) {
  const double radius = spaceObject->radius;
  double h = std::max(std::min(spaceObject->hillSphereRadius * 0.5 - radius, radius * 8.0), radius * 0.5);
  if (spaceObject->objectType != spaceObjectType::PLANET) return h;
  // The planet record through the body's own star, so that planets of a
  // second star find their own moons.
  if (Planet* planet = Universe::getPlanetOf(spaceObject)) {
    if (planet->nsatellites > 0 && !planet->satellites.empty() && planet->satellites[0].satelliteObjectComponent) {
      h = std::min(h, planet->satellites[0].satelliteObjectComponent->semimajorAxis * 0.5);
    }
  }
  if (spaceObject->atmosphericPressure >= 0.0f) h = std::min(h, geostationaryAltitude(spaceObject));
  return h;
}

double Utils::calculateVectorAngle(Vector3 v1, Vector3 v2) {
  const glm::dvec3 u1 = glm::normalize(glm::dvec3(v1));
  const glm::dvec3 u2 = glm::normalize(glm::dvec3(v2));
  const glm::dvec3 c = glm::cross(u1, u2);
  double angle = std::atan2(glm::length(c), glm::dot(u1, u2));
  if (c.y < 0.0) angle = -angle;
  return angle;
}

double Utils::distanceFromPointToLine(Vector3 x0, Vector3 x1, Vector3 x2) {
  const glm::dvec3 p0(x0), p1(x1), p2(x2);
  return glm::length(glm::cross(p0 - p1, p0 - p2)) / glm::length(p2 - p1);
}

double Utils::asinh(double x) { return std::log(x + std::sqrt(x * x + 1.0)); }

float Utils::kelvinToCelsius(float kelvin) { return kelvin - 273.15f; }

float Utils::kelvinToFahrenheit(float kelvin) { return kelvin * 1.8f - 459.67f; }

float Utils::updateValueSlowly(float initialValue, float endValue, float seconds) {
  return initialValue + (endValue - initialValue) * 5.0f / (Globals.fps * seconds);
}

void Utils::initBlinkingValues() {
  for (int i = 0; i < totalBlinkingValues; ++i) {
    blinkingValues[i] = (std::sin(static_cast<float>(i) * 2.0f * static_cast<float>(kPi) / 90.0f) + 1.0f) * 1.5f;
  }
}

void Utils::updateBlinkingTime() { blinkingTime = (blinkingTime + 1) % totalBlinkingValues; }

float Utils::getBlinkingValue(int32_t blinkingIndex) {
  // The index is a 16-bit phase shift and may be negative: keep the table
  // position inside 0..89.
  const int32_t shift = static_cast<int16_t>(blinkingIndex);
  const int32_t i = ((blinkingTime + shift) % totalBlinkingValues + totalBlinkingValues) % totalBlinkingValues;
  return blinkingValues[i];
}

double Utils::calculateHohmannTransferTime(const SpaceObject* parent, const SpaceObject* origin,
                                           const SpaceObject* destination) {
  const double a = origin->semimajorAxis + destination->semimajorAxis;
  const float gm = parent->mass * 6.67384e-11f;
  return kPi * std::sqrt(a * a * a / (8.0 * static_cast<double>(gm)));
}

int64_t Utils::calculateLaunchWaitTime(const SpaceObject* originObject, const SpaceObject* destinationObject,
                                       double transferTime, double launchTime, double epsilon,
                                       double transitSpeedFactor) {
  const double lo = meanLongitude(originObject), ld = meanLongitude(destinationObject);
  const double no = originObject->translation_w, nd = destinationObject->translation_w;
  // Bodies that move together keep their phase forever: no wait improves it.
  if (nd == no) return 0;
  double phi = kPi;
  if (epsilon != 0.0) {
    phi = originObject->semimajorAxis > 10.0 * destinationObject->semimajorAxis
              ? kPi
              : std::sqrt(transitSpeedFactor) * kPi * 0.5 + kPi / 2.0;
    phi = std::max(phi - epsilon, epsilon + 0.7853981852531433);
  }
  const double c = wrapPhase(lo - ld - transferTime * 1000.0 * nd + phi);
  const double dn = nd - no;
  const int64_t w = truncate64(c / dn) - truncate64(launchTime * 1000.0);
  if (w >= 0) return w;
  return addSynodicPeriods(w, dn, no < nd);
}

int64_t Utils::calculateLaunchWaitTime(const SpaceObject* originObject, const SpaceObject* destinationObject) {
  const double no = originObject->translation_w, nd = destinationObject->translation_w;
  const double gm8 = eightGM(originObject);
  // Equal mean motions never bring the bodies into phase, and without a
  // parent mass there is no transfer orbit: no window in either case.
  if (nd == no || !(gm8 > 0.0)) return NoLaunchWindow;
  const double dn = nd - no;
  const double ao = originObject->semimajorAxis, ad = destinationObject->semimajorAxis;
  double r = originObject->realHillSphereRadius;
  if (ad < ao) r = -r;
  const double sum1 = ad + ao + r;
  const double t1 = 3141.592653589793 * std::sqrt(sum1 * sum1 * sum1 / gm8);
  const double g = wrapPhase(meanLongitude(originObject) - meanLongitude(destinationObject) - nd * t1 + kPi);
  int64_t h = truncate64(g / dn);
  if (h < 0) h = addSynodicPeriods(h, dn, no < nd);

  const DateTime d1 = plusMilliseconds(Globals.date, static_cast<double>(h));
  const float ro = glm::length(originObject->calculatePosition(d1));
  const float rd = glm::length(destinationObject->calculatePosition(plusMilliseconds(d1, t1)));
  const float rSum = ro + rd;
  const double sum2 = r + static_cast<double>(rSum);
  const double t2 = 3141.592653589793 * std::sqrt(sum2 * sum2 * sum2 / gm8);
  const int64_t refined = h + truncate64(t2 - t1);
  const int64_t o = refined > 0 ? refined : h;

  const DateTime d2 = plusMilliseconds(Globals.date, static_cast<double>(o));
  const double nuO = originObject->calculateTrueAnomaly(d2);
  const double nuD = destinationObject->calculateTrueAnomaly(plusMilliseconds(d2, t2));
  const double f = std::fmod(kPi - ((destinationObject->argPeriapsis + nuD + destinationObject->longAscendingNode) -
                                    (originObject->argPeriapsis + nuO + originObject->longAscendingNode)),
                             kPi);
  // The remainder keeps the sign of the dividend, so a small phase error just
  // past a multiple of pi would come out as nearly pi and push the window back
  // by half a synodic period (Mars to Earth from late 2026 lands on a date
  // where the Earth is nowhere near the arrival point). The nearest
  // equivalent error is the one to correct.
  double phaseError = f;
  if (phaseError > kPi / 2.0) {
    phaseError -= kPi;
  } else if (phaseError < -kPi / 2.0) {
    phaseError += kPi;
  }
  const int64_t result = o + truncate64(phaseError / dn);
  return result > 0 ? result : o;
}

void Utils::calculateNextLaunchWindow(const SpaceObject* target) {
  Globals.nextLaunchWindowDate = DateTime::MinValue();
  Globals.nextLaunchWindowEnd = DateTime::MinValue();
  Globals.launchWindowDestination.clear();
  if (!target) return;

  std::vector<const SpaceObject*> candidates;
  if (target->objectType == spaceObjectType::SATELLITE) {
    if (Planet* planet = Universe::getPlanetOf(target)) {
      for (const Satellite& s : planet->satellites) candidates.push_back(s.satelliteObjectComponent);
    }
  } else if (target->objectType == spaceObjectType::PLANET) {
    if (SolarSystem* system = Universe::getSolarSystem(target->solarSystemIndex())) {
      for (int k = 0; k < system->getTotalPlanets(); ++k) candidates.push_back(system->getObject(k, -1));
    }
  }

  int64_t best = std::numeric_limits<int64_t>::max();
  for (const SpaceObject* candidate : candidates) {
    if (!candidate || candidate == target) continue;
    // A transfer orbit joins two bodies around one parent; planets of another
    // star of the system are not reachable this way.
    if (candidate->parentSpaceObject != target->parentSpaceObject) continue;
    const int64_t w = calculateLaunchWaitTime(target, candidate);
    if (w == NoLaunchWindow || w >= best) continue;
    Globals.nextLaunchWindowDate = plusMilliseconds(Globals.date, static_cast<double>(w));
    Globals.nextLaunchWindowEnd = Globals.nextLaunchWindowDate.addTicksClamped(60 * DateTime::TicksPerSecond);
    Globals.launchWindowDestination =
        (target->semimajorAxis > candidate->semimajorAxis ? "L1 到 " : "L2 到 ") + labelText(candidate);
    best = w;
  }
}

void Utils::calculateNextLaunchWindow() {
  const SpaceCamera* camera = Universe::spaceCameraComponent;
  if (camera && camera->targetComponent) calculateNextLaunchWindow(camera->targetComponent);
}
