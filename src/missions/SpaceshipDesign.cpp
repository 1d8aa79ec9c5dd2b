#include "missions/SpaceshipDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "missions/SpaceshipDesignScreen.h"
#include "platform/core/Node.h"
#include "universe/Constants.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/StarSystemObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The constants as the simulation stores them (single precision), so that
// results agree with every other part of the program.
constexpr double kG = Constants::G;
constexpr double kG0 = Constants::g0;
constexpr double kC = Constants::c;
constexpr double kC2 = Constants::c2;

// Exhaust speeds of the launchers and of the lander engine, m/s.
constexpr double kShuttleLaunchExhaust = 4462.02582359314;     // 455 s
constexpr double kLauncherLaunchExhaust = 3049.868200302124;   // 311 s
constexpr double kShuttleLiftOffExhaust = 2319.8121290111535;  // 236.555 s
constexpr double kLauncherLiftOffExhaust = 2907.671772956848;  // 296.5 s
constexpr double kLanderExhaust = 4462.02582359314;            // 455 s

constexpr int32_t kOrbit = static_cast<int32_t>(MissionType::Orbit);
constexpr int32_t kLanding = static_cast<int32_t>(MissionType::Landing);

bool isType(int32_t value, SpaceshipModelType type) { return value == static_cast<int32_t>(type); }

double gm(const SpaceObject* b) { return kG * static_cast<double>(b->mass); }
double radiusOf(const SpaceObject* b) { return static_cast<double>(b->radius); }
double hill(const SpaceObject* parent, const SpaceObject* b) { return Utils::calculateHillSphere(parent, b); }

// Hohmann transfer between circular orbits of radius ra and rb around mu.
double hohmann1(double mu, double ra, double rb) { return std::fabs(std::sqrt(mu / ra) * (std::sqrt(2.0 * rb / (ra + rb)) - 1.0)); }
double hohmann2(double mu, double ra, double rb) { return std::fabs(std::sqrt(mu / rb) * (1.0 - std::sqrt(2.0 * ra / (ra + rb)))); }
double halfPeriod(double mu, double ra, double rb) {
  const double s = ra + rb;
  return kPi * std::sqrt(s * s * s / (8.0 * mu));
}

// Speed of a point of the equator, m/s. A body that does not turn (period 0)
// carries nothing along.
double surfaceSpeed(double radius, double rotationPeriodDays) {
  if (rotationPeriodDays == 0.0) return 0.0;
  return 2.0 * kPi * radius / (rotationPeriodDays * 86400.0);
}

// Seconds to ticks, truncated; durations beyond the calendar saturate instead
// of overflowing the 64-bit count (the date arithmetic clamps them).
int64_t secondsToTicks(double seconds) {
  const double t = seconds * static_cast<double>(DateTime::TicksPerSecond);
  if (!(t < 9.2e18)) return t > 0 || std::isnan(t) ? INT64_MAX : INT64_MIN;
  if (t <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(t);
}

DateTime plusSeconds(DateTime date, double seconds) { return date.addTicksClamped(secondsToTicks(seconds)); }

// Angle brought into (-pi, pi].
double wrapAngle(double a) {
  a = std::fmod(a, 2.0 * kPi);
  if (a > kPi) a -= 2.0 * kPi;
  if (a <= -kPi) a += 2.0 * kPi;
  return a;
}

}  // namespace

// ---------------------------------------------------------------- class-wide fields

int16_t SpaceshipDesign::originSolarSystemIndex, SpaceshipDesign::originPlanetIndex,
    SpaceshipDesign::originSatelliteIndex;
int16_t SpaceshipDesign::destinationSolarSystemIndex, SpaceshipDesign::destinationPlanetIndex,
    SpaceshipDesign::destinationSatelliteIndex;
int32_t SpaceshipDesign::spaceshipType;
std::string SpaceshipDesign::originName, SpaceshipDesign::destinationSolarSystemName,
    SpaceshipDesign::destinationPlanetName, SpaceshipDesign::destinationSatelliteName;
double SpaceshipDesign::spacecraftSpecificImpulse;
double SpaceshipDesign::spacecraftMass;
double SpaceshipDesign::launcherPhase1Mass, SpaceshipDesign::launcherPhase2Mass;
double SpaceshipDesign::deltaV;
double SpaceshipDesign::minLiftOffDeltaV, SpaceshipDesign::liftOffTime;
double SpaceshipDesign::minLaunchDeltaV, SpaceshipDesign::launchTime;
double SpaceshipDesign::minTransitDeltaV, SpaceshipDesign::finalTransitDeltaV, SpaceshipDesign::transitTime;
double SpaceshipDesign::minCaptureDeltaV, SpaceshipDesign::finalCaptureDeltaV, SpaceshipDesign::captureTime;
double SpaceshipDesign::minLandingDeltaV, SpaceshipDesign::finalLandingDeltaV, SpaceshipDesign::landingTime;
double SpaceshipDesign::landingTimeFactor;
double SpaceshipDesign::totalTravelTime;
double SpaceshipDesign::transitSpeedFactor, SpaceshipDesign::captureSpeedFactor;
double SpaceshipDesign::minLaunchDeltaV1, SpaceshipDesign::minLaunchDeltaV2, SpaceshipDesign::minTransitDeltaV1,
    SpaceshipDesign::minTransitDeltaV2, SpaceshipDesign::minCaptureDeltaV1, SpaceshipDesign::minCaptureDeltaV2,
    SpaceshipDesign::minLandingDeltaV1, SpaceshipDesign::minLandingDeltaV2;
double SpaceshipDesign::finalTransitDeltaV1, SpaceshipDesign::finalTransitDeltaV2,
    SpaceshipDesign::finalCaptureDeltaV1, SpaceshipDesign::finalCaptureDeltaV2;
double SpaceshipDesign::minSpaceshipDeltaV, SpaceshipDesign::maxSpaceshipDeltaV;
double SpaceshipDesign::liftOffFuelMass, SpaceshipDesign::launchFuelMass, SpaceshipDesign::transitFuelMass,
    SpaceshipDesign::captureFuelMass, SpaceshipDesign::landingFuelMass;
double SpaceshipDesign::launcherFuelMass;
double SpaceshipDesign::totalMass;
int32_t SpaceshipDesign::mission;
double SpaceshipDesign::orbitAltitude;
double SpaceshipDesign::orbitInclination;
double SpaceshipDesign::launchOrbitAltitude, SpaceshipDesign::destinationOrbitAltitude;

namespace {
struct InitialValues {
  InitialValues() { SpaceshipDesign::reset(); }
} initialValues;

// Results of one calculation; every calculation starts from these, so that no
// value of an earlier design leaks into the next one.
void clearResults() {
  using D = SpaceshipDesign;
  D::minLiftOffDeltaV = D::liftOffTime = D::minLaunchDeltaV = D::launchTime = 0;
  D::minTransitDeltaV = D::finalTransitDeltaV = D::transitTime = 0;
  D::minCaptureDeltaV = D::finalCaptureDeltaV = D::captureTime = 0;
  D::minLandingDeltaV = D::finalLandingDeltaV = D::landingTime = 0;
  D::totalTravelTime = 0;
  D::transitSpeedFactor = D::captureSpeedFactor = 1;
  D::minLaunchDeltaV1 = D::minLaunchDeltaV2 = D::minTransitDeltaV1 = D::minTransitDeltaV2 = 0;
  D::minCaptureDeltaV1 = D::minCaptureDeltaV2 = D::minLandingDeltaV1 = D::minLandingDeltaV2 = 0;
  D::finalTransitDeltaV1 = D::finalTransitDeltaV2 = D::finalCaptureDeltaV1 = D::finalCaptureDeltaV2 = 0;
  D::minSpaceshipDeltaV = D::maxSpaceshipDeltaV = 0;
  D::liftOffFuelMass = D::launchFuelMass = D::transitFuelMass = D::captureFuelMass = D::landingFuelMass = 0;
  D::launcherFuelMass = D::totalMass = 0;
}
}  // namespace

void SpaceshipDesign::reset() {
  originSolarSystemIndex = 0;
  originPlanetIndex = 2;
  originSatelliteIndex = -1;
  destinationSolarSystemIndex = 0;
  destinationPlanetIndex = 2;
  destinationSatelliteIndex = -1;
  spaceshipType = static_cast<int32_t>(SpaceshipModelType::STS);
  originName = "Earth";
  destinationSolarSystemName = "Solar System";
  destinationPlanetName = "Earth";
  destinationSatelliteName = "Moon";
  spacecraftSpecificImpulse = 455;
  spacecraftMass = 1;
  launcherPhase1Mass = launcherPhase2Mass = 1;
  deltaV = 0;
  clearResults();
  landingTimeFactor = 0.7;
  mission = kOrbit;
  orbitAltitude = 0;
  orbitInclination = 0;
  launchOrbitAltitude = destinationOrbitAltitude = 0;
}

// ---------------------------------------------------------------- helpers

double SpaceshipDesign::rocketDeltaV(double specificImpulse, double ratio) {
  if (specificImpulse < kC / 1000.0) return specificImpulse * kG0 * std::log(ratio);
  return kC * std::tanh(specificImpulse / kC * std::log(ratio));
}

double SpaceshipDesign::massRatio(double specificImpulse, double dv) {
  if (specificImpulse < 1000000.0) return std::exp(dv / (specificImpulse * kG0));
  return std::pow((1.0 + dv / kC) / (1.0 - dv / kC), kC / (2.0 * specificImpulse));
}

int SpaceshipDesign::flatPlanetIndex(const SpaceObject* b) {
  if (!b) return -1;
  const Planet* planet = Universe::getPlanetOf(b);
  SolarSystem* system = Universe::getSolarSystem(b->solarSystemIndex());
  if (!planet || !system) return -1;
  for (int k = 0; k < system->getTotalPlanets(); ++k) {
    if (system->getPlanet(k) == planet) return k;
  }
  return -1;
}

SpaceObject* SpaceshipDesign::body(int ss, int planet, int moon) const {
  if (ss < 0 || ss >= static_cast<int>(Universe::solarSystems.size()) || planet < 0) return nullptr;
  return Universe::solarSystems[static_cast<size_t>(ss)].getObject(planet, moon);
}

double SpaceshipDesign::captureRadius(const SpaceObject* b) const {
  if (mission == kLanding) return radiusOf(b) * Constants::landingOrbitRadius;
  return radiusOf(b) + orbitAltitude;
}

void SpaceshipDesign::landOn(const SpaceObject* b) {
  destinationObjectTmp = const_cast<SpaceObject*>(b);
  if (mission == kLanding) {
    originOrbitRadius = radiusOf(b) * Constants::landingOrbitRadius;
    destinationOrbitRadius = radiusOf(b);
    calculateLandingParameters();
  } else {
    minLandingDeltaV = 0;
    landingTime = 0;
  }
}

// ---------------------------------------------------------------- the calculation

void SpaceshipDesign::calculateTravelParameters() {
  using S = SpaceshipDesignScreen;
  SpaceObject* o = body(originSolarSystemIndex, originPlanetIndex, originSatelliteIndex);
  SpaceObject* d = body(destinationSolarSystemIndex, destinationPlanetIndex, destinationSatelliteIndex);
  SpaceObject* po = body(originSolarSystemIndex, originPlanetIndex, -1);
  if (!o || !d || !po || !o->parentSpaceObject || !d->parentSpaceObject || !po->parentSpaceObject) return;
  origin = o;
  destination = d;
  destinationObjectTmp = d;

  deltaV = S::deltaV;
  spacecraftSpecificImpulse = S::spacecraftSpecificImpulse;
  clearResults();
  const double hillOrigin = hill(o->parentSpaceObject, o);

  // Altitude of the final orbit, kept inside the destination's range.
  orbitAltitude = S::orbitAltitude;
  S::minOrbitAltitude = radiusOf(d) * Constants::minOrbitRadius;
  S::maxOrbitAltitude = Utils::maxOrbitAltitude(d);
  if (orbitAltitude < S::minOrbitAltitude) orbitAltitude = S::minOrbitAltitude;
  if (orbitAltitude > S::maxOrbitAltitude) orbitAltitude = S::maxOrbitAltitude;
  S::orbitAltitude = orbitAltitude;
  orbitInclination = 0;

  const bool sameSystem = originSolarSystemIndex == destinationSolarSystemIndex;
  const bool samePlanet = sameSystem && originPlanetIndex == destinationPlanetIndex;
  const bool sameBody = samePlanet && originSatelliteIndex == destinationSatelliteIndex;

  // Upper bound of the cruise: all the fuel the design allows; between stars
  // half of it accelerates and half brakes.
  const double fullRatio = (spacecraftMass + Constants::MaxFuelMass) / spacecraftMass;
  if (sameBody) maxSpaceshipDeltaV = 0;
  else if (sameSystem) maxSpaceshipDeltaV = rocketDeltaV(spacecraftSpecificImpulse, fullRatio);
  else maxSpaceshipDeltaV = rocketDeltaV(spacecraftSpecificImpulse, std::sqrt(fullRatio));
  if (isType(spaceshipType, SpaceshipModelType::LewisIonRocket)) maxSpaceshipDeltaV = std::min(maxSpaceshipDeltaV, 150000.0);
  deltaV = std::max(0.0, std::min(deltaV, maxSpaceshipDeltaV));

  // Inclinations of bodies are radians; the design keeps degrees, as the
  // screen shows them and the launch reads them.
  constexpr double kRadToDeg = 180.0 / kPi;
  if (sameBody) {
    mission = kOrbit;
    S::mission = kOrbit;
    launchOrbitAltitude = destinationOrbitAltitude = radiusOf(d) + S::orbitAltitude;
    orbitInclination = S::orbitInclination;
  } else if (samePlanet && originSatelliteIndex < 0) {
    // Planet to one of its moons, through the moon's Hill sphere.
    orbitInclination = d->inclination * kRadToDeg;
    const double hd = hill(po, d);
    transitThenCapture(gm(po), radiusOf(po) * Constants::lowOrbitRadius, d->semimajorAxis - hd, gm(d), hd,
                       captureRadius(d));
    landOn(d);
    adjustTravelTimes();
  } else if (samePlanet && destinationSatelliteIndex < 0) {
    // Moon to its own planet: out of the moon's Hill sphere, down to the planet.
    orbitInclination = d->inclination * kRadToDeg;
    const double ho = hill(d, o);
    transitThenCapture(gm(o), radiusOf(o) * Constants::lowOrbitRadius, ho, gm(po), o->semimajorAxis - ho,
                       captureRadius(po));
    landOn(po);
    adjustTravelTimes();
  } else if (samePlanet) {
    // Moon to another moon of the same planet.
    orbitInclination = d->inclination * kRadToDeg;
    const double hd = hill(po, d);
    transitThenCapture(gm(po), o->semimajorAxis, d->semimajorAxis + hd, gm(d), hd, captureRadius(d));
    landOn(d);
    adjustTravelTimes();
  } else if (sameSystem) {
    // Another planet of the star system (or one of its moons), around the
    // system's barycenter.
    SolarSystem& system = Universe::solarSystems[static_cast<size_t>(destinationSolarSystemIndex)];
    SpaceObject* dp = body(destinationSolarSystemIndex, destinationPlanetIndex, -1);
    const double hd = hill(system.barycenter, dp);
    const double systemMu = kG * static_cast<double>(system.solarSystemComponent ? system.solarSystemComponent->totalMass
                                                                                 : system.barycenter->mass);
    const double ao = po->semimajorAxis, ad = dp->semimajorAxis;
    const bool inward = ad <= ao;
    // A moon of that planet is captured into an orbit of the planet just
    // outside the moon's Hill sphere.
    const bool toMoon = destinationSatelliteIndex >= 0;
    const double captureTo = toMoon ? d->semimajorAxis + hill(dp, d) : captureRadius(dp);
    transitThenCapture(systemMu, inward ? ao - hillOrigin : ao + hillOrigin, inward ? ad + hd : ad - hd, gm(dp), hd,
                       captureTo);
    if (!toMoon) {
      landOn(dp);
    } else if (mission == kLanding) {
      mu = gm(d);
      landOn(d);
    }
    adjustTravelTimes();
  } else {
    // Another star system: capture straight from the destination's Hill
    // sphere, then the cruise between the stars.
    mu = gm(d);
    const double ro = hill(d->parentSpaceObject, d), rd = captureRadius(d);
    minCaptureDeltaV1 = hohmann1(mu, ro, rd);
    minCaptureDeltaV2 = hohmann2(mu, ro, rd);
    minCaptureDeltaV = minCaptureDeltaV1 + minCaptureDeltaV2;
    captureTime = halfPeriod(mu, ro, rd);
    landOn(d);
    calculateInterstellarCruise(po, hillOrigin);
  }

  calculateLaunch(po, hillOrigin);
  calculateFuel();
  totalTravelTime += launchTime + liftOffTime;
  calculateLaunchDate();
  publish();
}

void SpaceshipDesign::transitThenCapture(double transitMu, double transitFrom, double transitTo, double captureMu,
                                         double captureFrom, double captureTo) {
  mu = transitMu;
  originOrbitRadius = transitFrom;
  destinationOrbitRadius = transitTo;
  calculateTransitParameters();
  mu = captureMu;
  originOrbitRadius = captureFrom;
  destinationOrbitRadius = captureTo;
  calculateCaptureParameters();
}

void SpaceshipDesign::calculateTransitParameters() {
  const double ro = originOrbitRadius, rd = destinationOrbitRadius;
  minTransitDeltaV1 = hohmann1(mu, ro, rd);
  minTransitDeltaV2 = rd <= ro ? hohmann2(mu, ro, rd) : 0.0;
  // The second burn of an inward transfer is booked to the capture.
  minTransitDeltaV = minTransitDeltaV1;
  transitTime = halfPeriod(mu, ro, rd);
}

void SpaceshipDesign::calculateCaptureParameters() {
  const double ro = originOrbitRadius, rd = destinationOrbitRadius;
  if (minTransitDeltaV2 > 0) {
    minCaptureDeltaV1 = std::fabs(minTransitDeltaV2 - std::sqrt(mu / ro) - hohmann1(mu, ro, rd));
    minTransitDeltaV2 = 0;
  } else {
    minCaptureDeltaV1 = std::fabs(std::sqrt(mu / ro) - hohmann1(mu, ro, rd));
  }
  minCaptureDeltaV2 = hohmann2(mu, ro, rd);
  minCaptureDeltaV = minCaptureDeltaV1 + minCaptureDeltaV2;
  captureTime = halfPeriod(mu, ro, rd);
}

void SpaceshipDesign::calculateLandingParameters() {
  const SpaceObject* d = destinationObjectTmp;
  const double ro = originOrbitRadius, rd = destinationOrbitRadius;
  const bool ion = isType(spaceshipType, SpaceshipModelType::LewisIonRocket);
  minLandingDeltaV1 = hohmann1(mu, ro, rd);
  landingTime = halfPeriod(mu, ro, rd) * (ion ? 0.4 : 1.0);
  // What is left to cancel at the surface: the descent's second burn, the
  // surface's own motion and the orbital speed at the surface.
  const double base = hohmann2(mu, ro, rd) + surfaceSpeed(rd, d->rotationPeriod) + std::sqrt(gm(d) / rd);
  if (!d->hasAtmosphere()) {
    minLandingDeltaV2 = base;
    minLandingDeltaV = minLandingDeltaV1 + minLandingDeltaV2;
    return;
  }
  // The atmosphere brakes: thin air takes part of the final burn, thick air
  // (or a giant without a surface) all of it.
  landingTime *= landingTimeFactor;
  const double p = d->atmosphericPressure;
  if (p >= 0 && p < 1) {
    minLandingDeltaV2 = base * (1.0 - std::sqrt(p));
    minLandingDeltaV = minLandingDeltaV1 + minLandingDeltaV2;
    minLandingDeltaV1 += 0.1 * minLandingDeltaV2;
  } else {
    minLandingDeltaV = minLandingDeltaV1;
  }
  // An ion craft descends slowly on its weak engine: a long final burn.
  if (ion) minLandingDeltaV2 = std::max(minLandingDeltaV2, landingTime * kG0 * 0.15);
}

void SpaceshipDesign::calculateInterstellarCruise(const SpaceObject* po, double hillOrigin) {
  const SpaceObject* star = po->parentSpaceObject;
  minTransitDeltaV1 = std::sqrt(2.0 * gm(star) / po->semimajorAxis);
  minTransitDeltaV2 = 0;
  minTransitDeltaV = minTransitDeltaV1;

  // Between the places the systems were given, in double precision: their
  // nodes follow the floating origin in single precision, and a plan made
  // with the camera elsewhere would differ by minutes over centuries.
  const Vector3d from = Universe::solarSystems[static_cast<size_t>(originSolarSystemIndex)].placedAt;
  const Vector3d to = Universe::solarSystems[static_cast<size_t>(destinationSolarSystemIndex)].placedAt;
  const double distance = glm::length(from - to);

  const double vstart = std::sqrt(gm(po) / hillOrigin);
  const double gamma0 = 1.0 / std::sqrt(1.0 - vstart * vstart / kC2);
  const double u0 = gamma0 * vstart;

  // No faster than what one gravity reaches over half the way (then it brakes).
  const double gammaMax = gamma0 + kG0 * distance / (2.0 * kC2);
  const double uMax = kC * std::sqrt(gammaMax * gammaMax - 1.0);
  const double vMax = uMax / std::sqrt(1.0 + uMax * uMax / kC2);
  if (0.9999 * vMax < maxSpaceshipDeltaV) {
    maxSpaceshipDeltaV = 0.9999 * vMax;
    deltaV = std::min(deltaV, maxSpaceshipDeltaV);
  }
  // No slower than the escape from the origin star.
  minSpaceshipDeltaV = minTransitDeltaV;
  deltaV = std::max(deltaV, minSpaceshipDeltaV);

  const double v = deltaV;
  double tAcc, dAcc;
  if (v >= 0.1 * kC) {
    tAcc = (v / std::sqrt(1.0 - v * v / kC2) - u0) / kG0;  // proper time
    const double u = u0 + kG0 * tAcc;
    dAcc = (std::sqrt(1.0 + u * u / kC2) - gamma0) * kC2 / kG0;
  } else {
    tAcc = (v - vstart) / kG0;
    dAcc = vstart * tAcc + 0.5 * kG0 * tAcc * tAcc;
  }
  // A cruise slower than the start speed needs no acceleration phase, and a
  // trip shorter than both phases has no coast.
  tAcc = std::max(tAcc, 0.0);
  dAcc = std::max(dAcc, 0.0);
  transitTime = 2.0 * tAcc + std::max(distance - 2.0 * dAcc, 0.0) / v;

  finalTransitDeltaV = deltaV;
  finalLandingDeltaV = minLandingDeltaV;
  finalCaptureDeltaV = std::max(finalTransitDeltaV, minCaptureDeltaV1 + minCaptureDeltaV2);
  finalTransitDeltaV1 = finalTransitDeltaV2 = deltaV;
  finalCaptureDeltaV1 = minCaptureDeltaV1;
  finalCaptureDeltaV2 = minCaptureDeltaV2;
  totalTravelTime = transitTime + captureTime + landingTime;
}

void SpaceshipDesign::adjustTravelTimes() {
  minSpaceshipDeltaV = minTransitDeltaV + minCaptureDeltaV + minLandingDeltaV;
  totalTravelTime = transitTime + captureTime + landingTime;

  const SpaceObject* o = origin;
  const SpaceObject* d = destination;
  const bool samePlanet = originPlanetIndex == destinationPlanetIndex;
  double distance;
  if (samePlanet) {
    const double ro = originSatelliteIndex < 0 ? radiusOf(o) : o->semimajorAxis;
    const double rd = destinationSatelliteIndex < 0 ? radiusOf(d) : d->semimajorAxis;
    distance = std::fabs(rd - ro);
  } else {
    const SpaceObject* po = body(originSolarSystemIndex, originPlanetIndex, -1);
    const SpaceObject* dp = body(destinationSolarSystemIndex, destinationPlanetIndex, -1);
    distance = std::fabs(dp->semimajorAxis - po->semimajorAxis);
  }

  // The fastest transfer worth flying: one that accelerates at launch
  // acceleration over the whole distance.
  const double vLimit = std::sqrt(distance * Constants::launchAcceleration);
  if (vLimit < maxSpaceshipDeltaV) maxSpaceshipDeltaV = vLimit;
  if (deltaV > maxSpaceshipDeltaV) deltaV = maxSpaceshipDeltaV;
  if (deltaV < minSpaceshipDeltaV) deltaV = minSpaceshipDeltaV;

  const double extra = deltaV - minSpaceshipDeltaV;
  double share = 1.0;
  if (samePlanet && (originSatelliteIndex < 0 || destinationSatelliteIndex < 0) && transitTime + captureTime > 0) {
    share = transitTime / (transitTime + captureTime);
  }
  const double extraT = extra * share;
  const double extraC = extra * (1.0 - share);
  // With no distance to cover (co-orbital bodies) there is nothing to speed
  // up: the extra spent per factor is zero instead of 0 / infinity.
  const double k = 2.0 * deltaV / vLimit + 2.0;
  const double spentT = vLimit > 0 ? extraT / k : 0.0;
  const double spentC = vLimit > 0 ? extraC / k : 0.0;
  // A transfer that needs no burn (equal orbits) keeps its duration.
  transitSpeedFactor = minTransitDeltaV > 0 ? minTransitDeltaV / (minTransitDeltaV + spentT) : 1.0;
  captureSpeedFactor = minCaptureDeltaV > 0 ? minCaptureDeltaV / (spentC + minCaptureDeltaV) : 1.0;
  transitTime *= transitSpeedFactor;
  captureTime *= captureSpeedFactor;

  finalTransitDeltaV = minTransitDeltaV + extraT;
  finalCaptureDeltaV = minCaptureDeltaV + extraC;
  finalLandingDeltaV = minLandingDeltaV;
  finalTransitDeltaV1 = minTransitDeltaV1 + extraT / 2.0;
  finalTransitDeltaV2 = minTransitDeltaV2 + extraT / 2.0;
  finalCaptureDeltaV1 = minCaptureDeltaV1 + extraC / 2.0;
  finalCaptureDeltaV2 = minCaptureDeltaV2 + extraC / 2.0;
  totalTravelTime = transitTime + captureTime + landingTime;
}

void SpaceshipDesign::calculateLaunch(const SpaceObject* po, double hillOrigin) {
  const SpaceObject* o = origin;
  const bool sameSystem = originSolarSystemIndex == destinationSolarSystemIndex;
  const bool samePlanet = sameSystem && originPlanetIndex == destinationPlanetIndex;
  const bool sameBody = samePlanet && originSatelliteIndex == destinationSatelliteIndex;

  mu = gm(o);
  const double r = radiusOf(o);
  const double r1 = r * Constants::launchOrbitRadius;
  const double vLow = std::sqrt(mu / r1);
  double r2;
  if (sameBody) r2 = orbitAltitude + r;
  else if (samePlanet && (originSatelliteIndex < 0 || destinationSatelliteIndex < 0)) r2 = r * Constants::escapeOrbitRadius;
  else if (sameSystem) r2 = hillOrigin;
  else r2 = hill(po->parentSpaceObject, po);

  // Climb from the surface to the launch orbit; air costs extra.
  minLiftOffDeltaV = std::sqrt(2.0 * mu * (1.0 / r - 1.0 / r1));
  const double p = o->atmosphericPressure;
  if (p > Constants::minAtmosphereValue) minLiftOffDeltaV *= 1.0 + 0.25 * std::sqrt(p);
  else if (p < 0) minLiftOffDeltaV *= 1.25;

  // The turning surface gives a prograde launch a head start.
  const double vEquator = surfaceSpeed(r, o->rotationPeriod);
  const double i = orbitInclination * Constants::degToRad;
  const double launchOrbitalSpeed = vLow - vEquator * std::cos(i) + vEquator * std::sin(i);
  SpaceshipDesignScreen::launchOrbitalSpeed = launchOrbitalSpeed;
  minLaunchDeltaV1 = launchOrbitalSpeed + vLow * (std::sqrt(2.0 * r2 / (r1 + r2)) - 1.0);
  minLaunchDeltaV2 = std::sqrt(mu / r2) * (1.0 - std::sqrt(2.0 * r1 / (r1 + r2)));
  minLaunchDeltaV = minLaunchDeltaV1 + minLaunchDeltaV2;
  const double s = r + r2;
  launchTime = kPi * std::sqrt(s * s * s / (8.0 * mu));
  liftOffTime = 1.5 * std::sqrt(2.0 * (r1 - r) / Constants::liftOffAcceleration);
}

void SpaceshipDesign::calculateFuel() {
  const double m = spacecraftMass;
  const bool shuttle = isType(spaceshipType, SpaceshipModelType::STS);
  landingFuelMass = m * (std::exp(minLandingDeltaV / kLanderExhaust) - 1.0);
  if (isType(spaceshipType, SpaceshipModelType::BussardRamjet) && finalTransitDeltaV > 0) {
    // The ramjet scoops its fuel on the way; what it carries is fixed.
    transitFuelMass = 10000000;
    captureFuelMass = 0;
  } else {
    captureFuelMass = (m + landingFuelMass) * (massRatio(spacecraftSpecificImpulse, finalCaptureDeltaV) - 1.0);
    transitFuelMass =
        (m + landingFuelMass + captureFuelMass) * (massRatio(spacecraftSpecificImpulse, finalTransitDeltaV) - 1.0);
  }
  const double aboveLaunch = m + landingFuelMass + captureFuelMass + transitFuelMass;
  launchFuelMass = (aboveLaunch + launcherPhase2Mass) *
                   (std::exp(minLaunchDeltaV / (shuttle ? kShuttleLaunchExhaust : kLauncherLaunchExhaust)) - 1.0);
  liftOffFuelMass = (aboveLaunch + launchFuelMass + launcherPhase1Mass + launcherPhase2Mass) *
                    (std::exp(minLiftOffDeltaV / (shuttle ? kShuttleLiftOffExhaust : kLauncherLiftOffExhaust)) - 1.0);
  totalMass = m + liftOffFuelMass + launchFuelMass + transitFuelMass + captureFuelMass + landingFuelMass;
  launcherFuelMass = liftOffFuelMass + launchFuelMass;
}

void SpaceshipDesign::calculateLaunchDate() {
  using S = SpaceshipDesignScreen;
  const bool sameSystem = originSolarSystemIndex == destinationSolarSystemIndex;
  const bool samePlanet = sameSystem && originPlanetIndex == destinationPlanetIndex;

  // Only transfers between two bodies that circle the same centre wait for
  // their phase: two planets, or two moons of one planet.
  const SpaceObject* a = nullptr;
  const SpaceObject* b = nullptr;
  if (sameSystem && !samePlanet) {
    a = body(originSolarSystemIndex, originPlanetIndex, -1);
    b = body(destinationSolarSystemIndex, destinationPlanetIndex, -1);
  } else if (samePlanet && originSatelliteIndex >= 0 && destinationSatelliteIndex >= 0 &&
             originSatelliteIndex != destinationSatelliteIndex) {
    a = origin;
    b = destination;
  }
  int64_t waitMs = 0;
  if (a && b) {
    const double eo = a->eccentricity, ed = b->eccentricity;
    const double epsilon = Constants::MinEpsilon * (1.0 + eo) / (1.0 - eo) * (1.0 + ed) / (1.0 - ed);
    waitMs = Utils::calculateLaunchWaitTime(a, b, transitTime, liftOffTime + launchTime, epsilon, transitSpeedFactor);
    waitMs = std::max<int64_t>(waitMs, 0);
  }
  const int64_t waitTicks = waitMs > INT64_MAX / DateTime::TicksPerMillisecond ? INT64_MAX
                                                                               : waitMs * DateTime::TicksPerMillisecond;
  liftOffDate = Globals.date.addTicksClamped(waitTicks);
  launchDate = plusSeconds(liftOffDate, liftOffTime);
  transitDate = plusSeconds(launchDate, launchTime);
  const double rest = (transitTime + captureTime + landingTime) * static_cast<double>(DateTime::TicksPerSecond);
  if (static_cast<double>(transitDate.ticks) + rest < static_cast<double>(DateTime::MaxTicks)) {
    captureDate = plusSeconds(transitDate, transitTime);
    landingDate = plusSeconds(captureDate, captureTime);
    arrivalDate = plusSeconds(landingDate, landingTime);

    // A moon of another planet: the capture waits until the moon stands where
    // the craft arrives, opposite the planet's approach side.
    if (sameSystem && !samePlanet && destinationSatelliteIndex >= 0) {
      const SpaceObject* dp = body(destinationSolarSystemIndex, destinationPlanetIndex, -1);
      const SpaceObject* moon = destination;
      const double w = moon->translation_w;
      if (w != 0) {
        const double thetaPlanet = dp->argPeriapsis + dp->calculateTrueAnomaly(captureDate) + dp->longAscendingNode + kPi;
        const double thetaMoon = moon->calculateTrueAnomaly(landingDate) + moon->argPeriapsis + moon->longAscendingNode;
        double wait = wrapAngle(thetaPlanet - thetaMoon) / w / 1000.0;
        // Waiting can only lengthen the capture: a moon that has already
        // passed is met on its next round.
        if (captureTime + wait < 0) wait += 2.0 * kPi / std::fabs(w) / 1000.0;
        captureTime += wait;
        landingDate = plusSeconds(captureDate, captureTime);
        arrivalDate = plusSeconds(landingDate, landingTime);
      }
    }
  } else {
    captureDate = landingDate = arrivalDate = DateTime::MaxValue();
  }

  S::liftOffDate = liftOffDate;
  S::launchDate = launchDate;
  S::transitDate = transitDate;
  S::captureDate = captureDate;
  S::landingDate = landingDate;
  S::arrivalDate = arrivalDate;
  S::transitSpeedFactor = transitSpeedFactor;
  S::captureSpeedFactor = captureSpeedFactor;
}

void SpaceshipDesign::publish() {
  using S = SpaceshipDesignScreen;
  S::deltaV = deltaV;
  S::minLiftOffDeltaV = minLiftOffDeltaV;
  S::minLaunchDeltaV = minLaunchDeltaV;
  S::minTransitDeltaV = minTransitDeltaV;
  S::finalTransitDeltaV = finalTransitDeltaV;
  S::minCaptureDeltaV = minCaptureDeltaV;
  S::finalCaptureDeltaV = finalCaptureDeltaV;
  S::minLandingDeltaV = minLandingDeltaV;
  S::minLaunchDeltaV1 = minLaunchDeltaV1;
  S::minLaunchDeltaV2 = minLaunchDeltaV2;
  S::minLandingDeltaV1 = minLandingDeltaV1;
  S::minLandingDeltaV2 = minLandingDeltaV2;
  S::finalTransitDeltaV1 = finalTransitDeltaV1;
  S::finalTransitDeltaV2 = finalTransitDeltaV2;
  S::finalCaptureDeltaV1 = finalCaptureDeltaV1;
  S::finalCaptureDeltaV2 = finalCaptureDeltaV2;
  S::orbitInclination = orbitInclination;
  S::totalMass = totalMass;
  S::travelTime = totalTravelTime;
  S::originSolarSystemIndex = originSolarSystemIndex;
  S::originPlanetIndex = originPlanetIndex;
  S::originSatelliteIndex = originSatelliteIndex;
  S::destinationSolarSystemIndex = destinationSolarSystemIndex;
  S::destinationPlanetIndex = destinationPlanetIndex;
  S::destinationSatelliteIndex = destinationSatelliteIndex;
  S::originName = originName;
  S::destinationSolarSystemName = destinationSolarSystemName;
  S::destinationPlanetName = destinationPlanetName;
  S::destinationSatelliteName = destinationSatelliteName;
  S::liftOffTime = liftOffTime;
  S::launchTime = launchTime;
  S::transitTime = transitTime;
  S::captureTime = captureTime;
  S::landingTime = landingTime;
  S::liftOffFuelMass = liftOffFuelMass;
  S::launchFuelMass = launchFuelMass;
  S::transitFuelMass = transitFuelMass;
  S::captureFuelMass = captureFuelMass;
  S::landingFuelMass = landingFuelMass;
  S::launcherFuelMass = liftOffFuelMass + launchFuelMass;
}
