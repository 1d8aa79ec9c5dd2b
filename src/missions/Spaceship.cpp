#include "missions/Spaceship.h"

#include <algorithm>
#include <cmath>

#include "missions/SpaceshipDesignScreen.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/Utils.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kG = Constants::G;
constexpr double kG0 = Constants::g0;
// Light speed used for the light delay of the on-board clock, m/s.
constexpr double kLightDelaySpeed = 299792450.0;

double R(const SpaceObject* x) { return x->radius; }
double M(const SpaceObject* x) { return x->mass; }

// Period of a circular orbit of radius r about x, seconds.
double circularPeriod(double r, const SpaceObject* x) { return 2.0 * kPi * std::sqrt(r * r * r / (kG * M(x))); }

double hill(const SpaceObject* parent, const SpaceObject* body) { return Utils::calculateHillSphere(parent, body); }
double hill(const SpaceObject* body) { return hill(body->parentSpaceObject, body); }

std::string nameOf(const SpaceObject* o) { return o && o->node() ? o->node()->name : std::string(); }

// Position of a body at a date in the frame of the universe node (the same
// frame as the nodes' local positions): its parents' positions plus its own
// orbit offset. Bodies without an orbit (system barycentres, a lone star)
// stay where their node is.
Vector3d universePosition(const SpaceObject* x, DateTime date) {
  if (!x) return Vector3d(0.0);
  if (x->semimajorAxis <= 0.0 || !x->parentSpaceObject)
    return x->node() ? Vector3d(x->node()->localPosition()) : Vector3d(0.0);
  return universePosition(x->parentSpaceObject, date) + Vector3d(x->calculatePosition(date));
}

// Position of a body relative to a focus it orbits directly or through its
// parents, at a date.
Vector3 positionRelativeTo(const SpaceObject* x, const SpaceObject* focus, DateTime date) {
  if (x->parentSpaceObject == focus) return x->calculatePosition(date);
  return Vector3(universePosition(x, date) - universePosition(focus, date));
}

// Where a moving body is at a date, as the plane and angle that the segment
// formulas take: the plane through the body's position and its direction of
// motion (inclination and node), the argument of latitude of the position in
// that plane, and its distance from the parent. Segments that meet a body are
// aimed at its actual place, periodic terms and drifting elements included;
// the mean elements alone miss it.
struct Aim {
  double inclination = 0, node = 0, u = 0, distance = 0;
};
Aim aimAt(const SpaceObject* x, DateTime date) {
  const int64_t ms = date.ticks / 10000;
  const Vector3d p = x->calculatePositionDouble(ms);
  const Vector3d v = x->calculatePositionDouble(ms + 60000) - x->calculatePositionDouble(ms - 60000);
  Aim a;
  a.distance = glm::length(p);
  Vector3d n = glm::cross(p, v);
  const double ln = glm::length(n);
  if (a.distance == 0.0 || ln == 0.0) return a;
  n /= ln;
  // The segments' orbit formula has its angular momentum along
  // (-sin node sin i, -cos i, cos node sin i).
  const double si = std::sqrt(n.x * n.x + n.z * n.z);
  a.inclination = std::atan2(si, -n.y);
  a.node = si > 0.0 ? std::atan2(-n.x, n.z) : 0.0;
  const double cN = std::cos(a.node), sN = std::sin(a.node), ci = std::cos(a.inclination);
  const Vector3d alongNode(cN, 0.0, sN), ahead(-sN * ci, si, cN * ci);
  a.u = std::atan2(glm::dot(p, ahead), glm::dot(p, alongNode));
  return a;
}

DateTime plusSeconds(DateTime d, double seconds) {
  const double ticks = seconds / 1e-7;
  if (!std::isfinite(ticks)) return ticks > 0 ? DateTime::MaxValue() : DateTime::MinValue();
  const double clamped = std::max(-9.0e18, std::min(9.0e18, ticks));
  return d.addTicksClamped(static_cast<int64_t>(clamped));
}

// The engine-burn windows of a segment: the first burn ends b1 seconds after
// its start, the second starts b2 seconds before its end.
void burns(SpaceshipTrajectory& s, double b1, double b2) {
  s.stopAccelerationV1 = plusSeconds(s.startDate, b1);
  s.startAccelerationV2 = plusSeconds(s.endDate, -b2);
}

bool isMoon(const SpaceObject* o) { return o->objectType == spaceObjectType::SATELLITE; }

// Positions a body and the bodies it orbits for the current date, parents
// first, as the universe update does for the systems near the camera.
void positionChain(SpaceObject* x) {
  if (!x || x->objectType == spaceObjectType::STAR_SYSTEM) return;
  positionChain(x->parentSpaceObject);
  x->updatePosition();
}
}  // namespace

void (*Spaceship::freeFlightUpdateHook)(Spaceship*) = nullptr;
void (*Spaceship::freeFlightLaunchHook)(Spaceship*, Node*, const std::vector<Node*>&, Node*,
                                        SpaceshipModelType) = nullptr;

Spaceship::Spaceship()
    : liftOffTrajectory(std::make_unique<SpaceshipTrajectory>()),
      launchTrajectory(std::make_unique<SpaceshipTrajectory>()),
      transitTrajectory(std::make_unique<SpaceshipTrajectory>()),
      captureTrajectory(std::make_unique<SpaceshipTrajectory>()),
      landingTrajectory(std::make_unique<SpaceshipTrajectory>()) {}

Spaceship::~Spaceship() = default;

SpaceObject* Spaceship::getParent() const { return spaceshipObject ? spaceshipObject->parentSpaceObject : nullptr; }

std::vector<SpaceshipTrajectory*> Spaceship::segments() const {
  return {liftOffTrajectory.get(), launchTrajectory.get(), transitTrajectory.get(), captureTrajectory.get(),
          landingTrajectory.get()};
}

SpaceshipTrajectory* Spaceship::segmentOf(FlightPhase phase) const {
  switch (phase) {
    case FlightPhase::LiftOff: return liftOffTrajectory.get();
    case FlightPhase::EnterOrbit: return launchTrajectory.get();
    case FlightPhase::Transit: return transitTrajectory.get();
    case FlightPhase::Capture: return captureTrajectory.get();
    case FlightPhase::Landing: return landingTrajectory.get();
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- plan

void Spaceship::loadSpaceshipParameters() {
  using S = SpaceshipDesignScreen;
  originSolarSystemIndex = S::originSolarSystemIndex;
  originPlanetIndex = S::originPlanetIndex;
  originSatelliteIndex = S::originSatelliteIndex;
  destinationSolarSystemIndex = S::destinationSolarSystemIndex;
  destinationPlanetIndex = S::destinationPlanetIndex;
  destinationSatelliteIndex = S::destinationSatelliteIndex;
  liftOffDate = S::liftOffDate;
  launchDate = S::launchDate;
  transitDate = S::transitDate;
  captureDate = S::captureDate;
  landingDate = S::landingDate;
  arrivalDate = S::arrivalDate;
  minLiftOffDeltaV = S::minLiftOffDeltaV;
  minLaunchDeltaV = S::minLaunchDeltaV;
  launchOrbitalSpeed = S::launchOrbitalSpeed;
  minTransitDeltaV = S::minTransitDeltaV;
  finalTransitDeltaV = S::finalTransitDeltaV;
  minCaptureDeltaV = S::minCaptureDeltaV;
  finalCaptureDeltaV = S::finalCaptureDeltaV;
  minLandingDeltaV = S::minLandingDeltaV;
  liftOffFuelMass = S::liftOffFuelMass;
  launchFuelMass = S::launchFuelMass;
  transitFuelMass = S::transitFuelMass;
  captureFuelMass = S::captureFuelMass;
  landingFuelMass = S::landingFuelMass;
  mission = static_cast<MissionType>(S::mission);
  spaceshipModelType = static_cast<SpaceshipModelType>(S::spaceshipModelType);
  transitSpeedFactor = S::transitSpeedFactor;
  captureSpeedFactor = S::captureSpeedFactor;
}

void Spaceship::attachModel(Node* spaceshipNode) {
  spaceshipModelObject = spaceshipNode;
  spaceshipNode->setActive(true);
  spaceshipObject = spaceshipNode->getComponent<SpaceObject>();
  if (!spaceshipObject) {
    spaceshipObject = spaceshipNode->addComponent<SpaceObject>();
  }
  spaceshipObject->objectType = spaceObjectType::SPACESHIP;
  spaceshipObject->spaceshipObject = this;
  if (Universe::observableUniverse && spaceshipNode->parent() != Universe::observableUniverse)
    spaceshipNode->setParent(Universe::observableUniverse, false);
  spaceshipNode->setLocalScale(Vector3(1.0f));
}

// The camera keeps 2.5 radii from its target and the segment lines hide
// within 100 radii of a followed craft: a root authored without a size gets
// half the height of its stack (at least 10 m).
void Spaceship::giveRadius() {
  if (spaceshipObject && !(spaceshipObject->radius > 0.0f))
    spaceshipObject->radius = std::max(10.0f, spaceshipModelOffset / 2.0f);
}

// ---------------------------------------------------------------- mission launch

void Spaceship::launchSpaceship(Node* spaceshipNode, Node* boosterRocket, const std::vector<Node*>& launcherModule,
                                const std::vector<Node*>& spaceshipModule, Node* lander) {
  loadSpaceshipParameters();
  freeFlightMode = false;
  // Every launch starts from fresh segments.
  for (auto* seg : {&liftOffTrajectory, &launchTrajectory, &transitTrajectory, &captureTrajectory,
                    &landingTrajectory})
    *seg = std::make_unique<SpaceshipTrajectory>();
  currentTrajectory = nullptr;
  spaceshipNode->name = "Spaceship";
  attachModel(spaceshipNode);

  SolarSystem* originSystem = Universe::getSolarSystem(originSolarSystemIndex);
  SolarSystem* destinationSystem = Universe::getSolarSystem(destinationSolarSystemIndex);
  SpaceObject* O = originSystem ? originSystem->getObject(originPlanetIndex, originSatelliteIndex) : nullptr;
  SpaceObject* D =
      destinationSystem ? destinationSystem->getObject(destinationPlanetIndex, destinationSatelliteIndex) : nullptr;
  if (!O || !D) return;  // a plan that names no body cannot fly
  originObject = O;
  destinationObject = D;
  originPlaceName = nameOf(O);

  spaceshipAnimation = SpaceshipModel::forRoot(spaceshipNode);
  spaceshipAnimation->init(this, spaceshipNode, boosterRocket, launcherModule, spaceshipModule, lander);
  // The craft stands on its pad by the height of its stack. A plan past any
  // tank (the design screen would not launch it, the fleet still can) scales
  // the stack beyond the body's own size and the lift-off's start past single
  // precision: the stand is held to the body's radius.
  const float offset = spaceshipAnimation->liftOffPositionOffset();
  spaceshipModelOffset = std::isfinite(offset) ? std::min(offset, O->radius) : O->radius;
  spaceshipRestingHeight = spaceshipAnimation->restingHeight();
  giveRadius();
  destinationAtmosphere = D->atmosphericPressure < 0.0f || D->atmosphericPressure > 0.01f;

  const DateTime L1 = launchDate, L2 = transitDate, L3 = captureDate, L4 = landingDate;
  const double alt = SpaceshipDesignScreen::orbitAltitude;
  const bool landing = mission == MissionType::Landing;
  auto rcap = [&](const SpaceObject* x) { return landing ? R(x) * 1.0156786 : R(x) + alt; };
  using SDS = SpaceshipDesignScreen;
  const double lowOrbit = 1.065, launchOrbit = 1.0156786;
  SpaceshipTrajectory& launch = *launchTrajectory;
  SpaceshipTrajectory& transit = *transitTrajectory;
  SpaceshipTrajectory& capture = *captureTrajectory;
  SpaceshipTrajectory& land = *landingTrajectory;

  auto launchBurns = [&](bool planetRoute) {
    burns(launch, SDS::minLaunchDeltaV1 / (2.0 * kG0),
          planetRoute ? SDS::minLaunchDeltaV2 / kG0 : SDS::minLaunchDeltaV2 / (2.0 * kG0));
  };
  auto transitBurns = [&] { burns(transit, SDS::finalTransitDeltaV1 / kG0, SDS::finalTransitDeltaV2 / kG0); };
  auto captureBurns = [&] { burns(capture, SDS::finalCaptureDeltaV1 / kG0, SDS::finalCaptureDeltaV2 / kG0); };
  // The end of a route inside a star system: a landing, or the final orbit.
  auto finish = [&](double incl, double arg, double node, bool retrograde) {
    if (landing) {
      createLandingTrajectory();  // replaces the landing segment: `land` no longer refers to it
      burns(*landingTrajectory, SDS::minLandingDeltaV1 / kG0, SDS::minLandingDeltaV2 / kG0);
    } else {
      land.createStableTrajectory(spaceshipObject, D, R(D) + alt, 0.0, incl, arg, node, L4,
                                  circularPeriod(R(D) + alt, D), retrograde);
      land.invertedStartingYaw = true;
      land.endDate = DateTime::MaxValue();
      arrivalDate = DateTime::MaxValue();
    }
  };
  auto orientPlanetMoon = [&] {
    transit.invertedStartingRoll = true;
    if (transitSpeedFactor < Constants::speedFactorLimit) {
      transit.invertYaw = true;
      capture.invertedStartingYaw = true;
    } else {
      capture.invertYaw = true;
    }
  };

  const bool sameSystem = originSolarSystemIndex == destinationSolarSystemIndex;
  const bool samePlanet = sameSystem && originPlanetIndex == destinationPlanetIndex;
  if (sameSystem) destinationPlaceName = nameOf(D);

  if (O == D) {
    // Same body: a parking orbit that never ends.
    const double i = SDS::orbitInclination * kDegToRad + O->axialTilt;
    double theta;
    if (O->objectType == spaceObjectType::PLANET || !O->parentSpaceObject) {
      theta = O->longAscendingNode + O->argPeriapsis + O->calculateTrueAnomaly(liftOffDate) + 0.7 * kPi;
      if (O->axialTilt > 3.0 * kPi / 4.0) theta = -theta;
    } else {
      const SpaceObject* Pp = O->parentSpaceObject;
      theta = Pp->longAscendingNode + Pp->argPeriapsis + Pp->calculateTrueAnomaly(liftOffDate) + 0.7 * kPi;
    }
    const double nodeAngle = isMoon(O) && O->parentSpaceObject ? O->parentSpaceObject->longAscendingNode
                                                                : O->longAscendingNode;
    launch.createTrajectory(O, O, O, L1, L2, R(O) * launchOrbit, R(O) + alt, i, theta - nodeAngle, nodeAngle, 1.0,
                            false);
    launchBurns(true);
    launch.invertedStartingRoll = true;
    transit.createStableTrajectory(spaceshipObject, O, R(O) + alt, 0.0, i, theta - nodeAngle + kPi, nodeAngle,
                                   launch.endDate, circularPeriod(R(O) + alt, O), false);
    transit.stopAccelerationV1 = transit.startDate;
    transit.startAccelerationV2 = transit.endDate;
    captureDate = landingDate = arrivalDate = DateTime::MaxValue();
    capture.startDate = capture.endDate = land.startDate = land.endDate = DateTime::MaxValue();
  } else if (samePlanet && originSatelliteIndex < 0 && destinationSatelliteIndex >= 0) {
    // Planet to one of its moons, through the moon's first Lagrange point.
    const Aim moon = aimAt(D, L3);
    const double u = moon.u, iD = moon.inclination, nodeD = moon.node;
    launch.createTrajectory(O, O, O, L1, L2, R(O) * launchOrbit, R(O) * lowOrbit, iD, u, nodeD, 1.0, false);
    launchBurns(true);
    launch.invertedStartingRoll = true;
    const double dL1 = moon.distance - hill(O, D);
    transit.createTrajectory(O, O, O, L2, L3, R(O) * lowOrbit, dL1, iD, u + kPi, nodeD, transitSpeedFactor, false);
    transitBurns();
    transit.destinationName = nameOf(O) + "-" + nameOf(D) + " L1";
    capture.createTrajectory(D, D, D, L3, L4, moon.distance - dL1, rcap(D), iD, u + kPi, nodeD, captureSpeedFactor,
                             true);
    captureBurns();
    orientPlanetMoon();
    finish(iD, u + 2.0 * kPi, nodeD, true);
  } else if (samePlanet && destinationSatelliteIndex < 0) {
    // Moon to its own planet, through the moon's first Lagrange point.
    const Aim moon = aimAt(O, L3);
    const double u = moon.u, iO = moon.inclination, nodeO = moon.node;
    const double Lh = hill(D, O);
    launch.createTrajectory(O, O, O, L1, L2, R(O) * launchOrbit, R(O) * lowOrbit, iO, u + kPi, nodeO, 1.0, false);
    launchBurns(true);
    launch.invertedStartingRoll = true;
    transit.createTrajectory(O, O, O, L2, L3, R(O) * lowOrbit, Lh, iO, u + 2.0 * kPi, nodeO, transitSpeedFactor,
                             false);
    transitBurns();
    transit.destinationName = nameOf(D) + "-" + nameOf(O) + " L1";
    capture.createTrajectory(D, D, D, L3, L4, moon.distance - Lh, rcap(D), iO, u + 2.0 * kPi, nodeO,
                             captureSpeedFactor, true);
    captureBurns();
    orientPlanetMoon();
    finish(iO, u + 3.0 * kPi, nodeO, true);
  } else if (sameSystem) {
    // Transfer about a common focus: two moons of one planet, two planets, a
    // moon and another planet, or a moon of another planet.
    const bool toMoonOfOtherPlanet = isMoon(D) && (!isMoon(O) || O->parentSpaceObject != D->parentSpaceObject);
    const SpaceObject* target = toMoonOfOtherPlanet ? D->parentSpaceObject : D;
    SpaceObject* F = O->parentSpaceObject == target->parentSpaceObject ? O->parentSpaceObject
                                                                       : originSystem->barycenter;
    const double HO = hill(O);
    const double HD = hill(F, target);
    const Vector3 pO = positionRelativeTo(O, F, L2);
    const Vector3 pD = positionRelativeTo(target, F, L3);
    const float lO = glm::length(pO), lD = glm::length(pD);
    const bool inward = lO > lD;
    const Vector3 S = pO * static_cast<float>(inward ? 1.0 - HO / lO : 1.0 + HO / lO);
    Vector3 E;
    if (toMoonOfOtherPlanet) {
      const Vector3 moonAtLanding = D->calculatePosition(L4);
      const float lm = glm::length(moonAtLanding);
      E = pD - static_cast<float>(HD) * (lm > 0.0f ? moonAtLanding / lm : Vector3(0.0f));
    } else {
      E = pD * static_cast<float>(inward ? 1.0 + HD / lD : 1.0 - HD / lD);
    }
    transit.createTrajectory(F, S, E, L2, L3, transitSpeedFactor, TrajectoryType::orbitTrajectory);
    transit.destinationName = nameOf(target);
    transitBurns();
    const bool slow = transitSpeedFactor < Constants::speedFactorLimit;
    const bool k = transit.retrograde();
    double launchArg, A;
    bool launchRetrograde;
    if (inward) {
      if (slow) {
        transit.invertYaw = true;
        capture.invertedStartingYaw = true;
        launchRetrograde = !k;
      } else {
        transit.invertedStartingYaw = true;
        launchRetrograde = k;
      }
      launchArg = transit.phaseIni + transit.argPeriapsis;
      A = transit.phaseEnd + transit.argPeriapsis;
    } else {
      transit.invertedStartingRoll = true;
      transit.invertedStartingYaw = false;
      if (slow) transit.invertYaw = true;
      launchRetrograde = k;
      launchArg = transit.phaseIni + transit.argPeriapsis + kPi;
      A = transit.phaseEnd + kPi + transit.argPeriapsis;
    }
    launch.createTrajectory(O, O, O, L1, L2, R(O) * launchOrbit, HO, transit.inclination, launchArg,
                            transit.longAscendingNode, 1.0, launchRetrograde);
    launchBurns(false);
    launch.invertedStartingRoll = true;
    if (!toMoonOfOtherPlanet) {
      capture.createTrajectory(D, D, D, L3, L4, HD, rcap(D), transit.inclination, A, transit.longAscendingNode,
                               captureSpeedFactor, false);
      captureBurns();
      if (inward) capture.invertedStartingYaw = true;
      else if (slow) capture.invertedStartingYaw = true;
      else capture.invertYaw = true;
      finish(transit.inclination, A + kPi, transit.longAscendingNode, false);
    } else {
      // Capture around the moon's planet, ending at the moon on the landing date.
      SpaceObject* Pd = D->parentSpaceObject;
      const Aim moon = aimAt(D, L4);
      const double u = moon.u;
      capture.createTrajectory(Pd, Pd, Pd, L3, L4, HD, moon.distance + rcap(D), moon.inclination, u + kPi, moon.node,
                               captureSpeedFactor, false);
      captureBurns();
      if (transit.invertYaw || transit.invertedStartingYaw) capture.invertedStartingYaw = true;
      if (!inward) {
        capture.invertedStartingRoll = true;
        capture.invertRoll = true;
        if (!transit.invertYaw) capture.invertYaw = true;
      }
      finish(moon.inclination, u + 2.0 * kPi, moon.node, false);
    }
  } else {
    // Another star system: a straight leg between the two systems. The
    // destination's system is not positioned while the camera is away from
    // it: bring the destination to the current date first.
    positionChain(D);
    const Vector3 toD = D->node()->localPosition() - O->node()->localPosition();
    const double x = toD.x, y = toD.y, z = toD.z;
    const double iStar = std::atan2(y, std::sqrt(x * x + z * z));
    const double nodeStar = std::atan2(z, x) - kPi / 2.0;
    destinationPlaceName = nameOf(D);
    const double HO = hill(O), HD = hill(D);
    launch.createTrajectory(O, O, O, L1, L2, R(O) * launchOrbit, HO, iStar, kPi, nodeStar, 1.0, false);
    launchBurns(false);
    launch.invertedStartingRoll = false;
    capture.createTrajectory(D, D, D, L3, L4, HD, rcap(D), iStar, 2.0 * kPi, nodeStar, captureSpeedFactor, false);
    captureBurns();
    capture.invertedStartingYaw = true;
    const Vector3 originPos(static_cast<float>(HO * launch.cosAscendingNode), 0.0f,
                            static_cast<float>(HO * launch.sinAscendingNode));
    const Vector3 destinationPos(static_cast<float>(HD * capture.cosAscendingNode), 0.0f,
                                 static_cast<float>(HD * capture.sinAscendingNode));
    transit.createInterstellarTrajectory(originPos, O, destinationPos, D, L2, L3,
                                         std::sqrt(kG * M(O) / HO), finalTransitDeltaV, kG0, true);
    if (spaceshipModelType != SpaceshipModelType::BussardRamjet) transit.invertYaw = true;
    finish(iStar, kPi, nodeStar, false);
    const double c = Constants::c;
    const double tau = static_cast<double>(transit.T_acc) / 1000.0;
    const double q = kG0 * tau / c;
    const double vmax = transit.Vmax;
    starshipTravelTime = static_cast<int64_t>(
        (Utils::asinh(q) * 2.0 * c / kG0 + static_cast<double>(transit.T_vmax) / 1000.0 *
                                               std::sqrt(std::max(0.0, 1.0 - vmax * vmax / (c * c)))) *
        1e7);
    starshipAccelerationTime = static_cast<int64_t>(Utils::asinh(q) * c / kG0 * 1e7);
  }
  finishLaunch();
}

// Light time from the origin to the Earth at lift-off: the on-board clock
// runs that much behind the Earth's (single precision, truncated).
void Spaceship::setLightDelay() {
  const DateTime t = liftOffTrajectory->startDate;
  if (!Universe::earth || !originObject) return;
  const float d = static_cast<float>(glm::length(universePosition(originObject, t) -
                                                 universePosition(Universe::earth, t)));
  initialOffsetTime = static_cast<int64_t>(-d / static_cast<float>(kLightDelaySpeed) * 1e7f);
}

void Spaceship::finishLaunch() {
  createLiftOffTrajectory();
  setLightDelay();
  spaceshipDate = DateTime(Globals.date.ticks).addTicksClamped(initialOffsetTime);
  spaceshipLaunched = true;
}

namespace {
// Unit direction on a segment's conic plane at argument of latitude u.
Vector3 planeDirection(const SpaceshipTrajectory& s, double u) {
  const double cu = std::cos(u), su = std::sin(u);
  return Vector3(static_cast<float>(cu * s.cosAscendingNode - su * s.sinAscendingNode * s.cosInclination),
                 static_cast<float>(su * s.sinInclination),
                 static_cast<float>(cu * s.sinAscendingNode + su * s.cosAscendingNode * s.cosInclination));
}
}  // namespace

void Spaceship::createLiftOffTrajectory() {
  SpaceshipTrajectory& launch = *launchTrajectory;
  SpaceObject* O = originObject;
  const double u = launch.phaseIni + launch.argPeriapsis;
  const Vector3 E = planeDirection(launch, u) * static_cast<float>(R(O) * 1.0156786);
  const Vector3 S = planeDirection(launch, u - Constants::liftOffOrbitAngle * kPi / 180.0) *
                    static_cast<float>(R(O) + spaceshipModelOffset);
  liftOffTrajectory = std::make_unique<SpaceshipTrajectory>();
  SpaceshipTrajectory& lift = *liftOffTrajectory;
  lift.createTrajectory(O, S, E, liftOffDate, launchDate, 1.0, TrajectoryType::liftOffTrajectory);
  lift.stopAccelerationV1 = DateTime(lift.startDate.ticks + (lift.endDate.ticks - lift.startDate.ticks) * 7 / 10);
  lift.startAccelerationV2 = lift.endDate;
  lift.invertedStartingRoll = launch.invertedStartingRoll;
}

void Spaceship::createLandingTrajectory() {
  SpaceObject* D = destinationObject;
  SpaceshipTrajectory& capture = *captureTrajectory;
  const double u = capture.phaseEnd + capture.argPeriapsis;
  landingTrajectory = std::make_unique<SpaceshipTrajectory>();
  SpaceshipTrajectory& land = *landingTrajectory;
  if (destinationAtmosphere || spaceshipModelType == SpaceshipModelType::LewisIonRocket) {
    const Vector3 S = planeDirection(capture, u) * static_cast<float>(R(D) * 1.0156786);
    const double delta = spaceshipModelType == SpaceshipModelType::LewisIonRocket ? 0.019198621771937627
                                                                                 : 1.0471975511965976;
    const double u2 = capture.phaseEnd > capture.phaseIni ? u + delta : u - delta;
    const Vector3 E = planeDirection(capture, u2) * static_cast<float>(R(D));
    land.createTrajectory(D, S, E, landingDate, arrivalDate, 1.0, TrajectoryType::landingTrajectory);
    land.stopAccelerationV1 = landingDate;
    land.startAccelerationV2 = arrivalDate;
  } else {
    land.createLandingTrajectory(D, D, D, landingDate, arrivalDate, R(D) * 1.0156786, R(D), capture.inclination,
                                 capture.argPeriapsis + kPi, capture.longAscendingNode,
                                 capture.phaseEnd < capture.phaseIni);
  }
  land.invertedStartingRoll = false;
  land.invertedStartingYaw = true;
}

// ---------------------------------------------------------------- artificial satellites

void Spaceship::launchArtificialSatellite(Node* spaceshipNode, SpaceObject* parentSpaceObject,
                                          const std::string& name, DateTime startDate, DateTime endDate,
                                          double trajectoryPeriod, double semimajorAxis, double eccentricity,
                                          double inclination, double ascendingNode, double argPeriapsis) {
  SpaceObject* P = parentSpaceObject;
  originObject = destinationObject = P;
  if (trajectoryPeriod == 0.0) trajectoryPeriod = circularPeriod(semimajorAxis, P);
  freeFlightMode = false;
  spaceshipModelType = SpaceshipModelType::ArtificialSatellite;
  for (auto* seg : {&liftOffTrajectory, &launchTrajectory, &transitTrajectory, &captureTrajectory,
                    &landingTrajectory})
    *seg = std::make_unique<SpaceshipTrajectory>();
  attachModel(spaceshipNode);
  spaceshipNode->name = name;
  originPlaceName = nameOf(P);
  originSolarSystemIndex = destinationSolarSystemIndex = P->solarSystemIndex();

  liftOffDate = launchDate = transitDate = startDate;
  captureDate = landingDate = arrivalDate = endDate;
  captureTrajectory->startDate = captureTrajectory->endDate = endDate;
  landingTrajectory->startDate = landingTrajectory->endDate = endDate;

  const double i = inclination * kDegToRad - P->axialTilt;
  const double w = argPeriapsis * kDegToRad;
  const double node = ascendingNode * kDegToRad;
  launchTrajectory->createTrajectory(P, P, P, startDate, startDate, R(P) * 1.0156786,
                                     R(P) + SpaceshipDesignScreen::orbitAltitude, i, w, node, 1.0, false);
  transitTrajectory->createStableTrajectory(spaceshipObject, P, semimajorAxis, eccentricity, i, w, node, startDate,
                                            trajectoryPeriod, false);
  transitTrajectory->endDate = endDate;

  createLiftOffTrajectory();
  setLightDelay();
  spaceshipAnimation = SpaceshipModel::forRoot(spaceshipNode);
  spaceshipAnimation->init(this, spaceshipNode, nullptr, {}, {}, spaceshipNode);
  spaceshipModelOffset = spaceshipAnimation->liftOffPositionOffset();
  giveRadius();
  spaceshipLaunched = true;
}

// ---------------------------------------------------------------- per frame

void Spaceship::placeOn(SpaceshipTrajectory& s) {
  Node* n = spaceshipObject ? spaceshipObject->node() : nullptr;
  if (!n) return;
  if (Universe::observableUniverse && n->parent() != Universe::observableUniverse)
    n->setParent(Universe::observableUniverse, false);
  const Vector3 focus = s.parentObject && s.parentObject->node() ? s.parentObject->node()->localPosition()
                                                                 : Vector3(0.0f);
  n->setLocalPosition(s.currentPosition + focus);
  currentTrajectory = &s;
  spaceshipObject->parentSpaceObject = s.parentObject;
}

void Spaceship::setSpaceObjectIndices(const SpaceshipTrajectory& s) {
  if (!spaceshipObject) return;
  if (s.isLinearTrajectory()) {
    const SpaceObject* p = spaceshipObject->parentSpaceObject;
    spaceshipObject->setIndex(p ? p->solarSystemIndex() : -1, -1, -1, -1);
  } else if (s.parentObject) {
    const SpaceObject* p = s.parentObject;
    spaceshipObject->setIndex(p->solarSystemIndex(), p->starIndex(), p->planetIndex(), p->satelliteIndex());
  }
}

void Spaceship::updatePositionFreeFlight() {
  if (freeFlightUpdateHook) freeFlightUpdateHook(this);
}

void Spaceship::updateSpaceshipPosition() {
  const int64_t now = Globals.date.ticks;
  currentTrajectory = nullptr;
  if (freeFlightMode) {
    if (spaceshipFlying) updatePositionFreeFlight();
    return;
  }
  if (!spaceshipLaunched || !spaceshipObject) return;
  spaceshipFlying = true;

  SpaceObject* target = UniverseCamera::target();
  const float cameraDistance = UniverseCamera::distanceToTarget();
  const bool followed = target && target == spaceshipObject;
  const bool satellite = spaceshipModelType == SpaceshipModelType::ArtificialSatellite;

  const bool hideLines =
      Globals.cinematicModeStatus == CinematicModeStatus::Full ||
      (target && target->objectType == spaceObjectType::SPACESHIP &&
       cameraDistance < 100.0f * spaceshipObject->radius) ||
      (!followed && (Globals.cinematicModeStatus != CinematicModeStatus::Inactive || satellite));

  bool hidden = false;
  if (satellite) {
    const SpaceObject* parent = transitTrajectory->parentObject;
    hidden = !satelliteInService() || !target || !parent ||
             parent->solarSystemIndex() != target->solarSystemIndex() ||
             (parent->planetIndex() >= 0 && parent->planetIndex() != target->planetIndex());
    if (spaceshipModelObject) spaceshipModelObject->setActive(!hidden);
  }

  auto active = [now](const SpaceshipTrajectory& s) { return now >= s.startDate.ticks && now < s.endDate.ticks; };

  SpaceshipTrajectory& lift = *liftOffTrajectory;
  SpaceshipTrajectory& launch = *launchTrajectory;
  SpaceshipTrajectory& transit = *transitTrajectory;
  SpaceshipTrajectory& capture = *captureTrajectory;
  SpaceshipTrajectory& land = *landingTrajectory;

  if (active(lift) && !hidden) {
    lift.update(now);
    flightPhase = FlightPhase::LiftOff;
    placeOn(lift);
  } else if (satellite) {
    lift.disable();
  }
  if (active(launch) && !hidden) {
    launch.update(now);
    flightPhase = FlightPhase::EnterOrbit;
    placeOn(launch);
  }
  if (active(transit) && !hidden) {
    transit.update(now);
    flightPhase = FlightPhase::Transit;
    Node* n = spaceshipObject->node();
    if (Universe::observableUniverse && n->parent() != Universe::observableUniverse)
      n->setParent(Universe::observableUniverse, false);
    if (transit.isLinearTrajectory()) {
      currentTrajectory = &transit;
      Node* lineParent = transit.getParentNode();
      SpaceObject* parent = lineParent ? lineParent->getComponent<SpaceObject>() : nullptr;
      spaceshipObject->parentSpaceObject = parent;
      n->setLocalPosition((lineParent ? lineParent->localPosition() : Vector3(0.0f)) +
                          transit.getLinearTrajectoryPosition());
    } else {
      placeOn(transit);
      if (originSolarSystemIndex != destinationSolarSystemIndex && now >= transit.startAccelerationV2.ticks &&
          transit.destinationParentObject && transit.destinationParentObject->node())
        n->setLocalPosition(transit.currentPosition + transit.destinationParentObject->node()->localPosition());
    }
  } else if (satellite) {
    transit.disable();
  }
  const bool anotherBody = travelsToAnotherBody();
  if (anotherBody) {
    if (active(capture)) {
      capture.update(now);
      flightPhase = FlightPhase::Capture;
      placeOn(capture);
    }
    if (now >= land.startDate.ticks) {
      land.update(now);
      flightPhase = FlightPhase::Landing;
      placeOn(land);
    }
  }

  // Landed: the landing's end is on the ground, where the model's origin
  // would sit in it; it stands that much higher.
  if (restsOnSurface() && currentTrajectory == &land && spaceshipObject->node()) {
    Node* n = spaceshipObject->node();
    const float r = glm::length(land.currentPosition);
    if (r > 0.0f) n->setLocalPosition(n->localPosition() + land.currentPosition * (spaceshipRestingHeight / r));
  }

  // Before lift-off the craft stands on its pad, the start of the lift-off.
  if (now < lift.startDate.ticks && !satellite && lift.hasLine()) {
    lift.update(now);
    placeOn(lift);
    currentTrajectory = nullptr;
    distanceFromParent = lift.getDistanceFromParent();
  }

  if (currentTrajectory) {
    distanceFromParent = currentTrajectory->getDistanceFromParent();
    setSpaceObjectIndices(*currentTrajectory);
    // Capture and landing only when the flight goes to another body (a fixed
    // list: this runs for every craft every frame).
    SpaceshipTrajectory* const all[] = {&lift, &launch, &transit, &capture, &land};
    const auto linesEnd = anotherBody ? std::begin(all) + 5 : std::begin(all) + 3;
    if (hideLines || now >= land.endDate.ticks) {
      for (auto it = std::begin(all); it != linesEnd; ++it) (*it)->disable();
    } else {
      const double limit = static_cast<double>(cameraDistance) * 1e5;
      for (auto it = std::begin(all); it != linesEnd; ++it) {
        SpaceshipTrajectory* s = *it;
        if (now < s->endDate.ticks && s->getSemimajorAxis() < limit) s->enable();
        else s->disable();
      }
      currentTrajectory->draw();
    }
  }

  double lengthFactor = 1.0;
  SpaceshipList* fleet = Universe::spaceshipList;
  Node* platform = fleet ? fleet->liftOffPlatform : nullptr;
  if (followed) {
    if (active(lift) && platform && lift.parentObject && lift.parentObject->node()) {
      if (platform->parent() != lift.parentObject->node()) platform->setParent(lift.parentObject->node(), false);
      const float len = glm::length(lift.startPosition);
      platform->setLocalPosition(len > 0.0f ? lift.startPosition * (1.0f - spaceshipModelOffset / len)
                                            : lift.startPosition);
      // The pad is modelled in metres with its deck facing +z, the way the
      // craft's stack stands on it: it keeps its own scale and turns its +z
      // to the local vertical.
      platform->setForward(lift.startPosition);
      platform->setActive(true);
    }
    const double c = Constants::c;
    if (currentTrajectory == &transit && transit.isLinearTrajectory() &&
        transit.getVr() > Constants::lorentzSpeedThreshold) {
      const double vr = transit.getVr();
      Globals.lorentzFactor = 1.0 / std::sqrt(1.0 - vr * vr / (c * c));
      Globals.lengthContraction = static_cast<float>(1.0 - 1.0 / Globals.lorentzFactor);
      const Vector3 from = originObject->node()->localPosition(), to = destinationObject->node()->localPosition();
      const Vector3 dir = to - from;
      Globals.spaceshipDirection = glm::length(dir) > 0.0f ? glm::normalize(dir) : Vector3(0.0f);
      Globals.spaceshipSpeed = static_cast<float>(vr);
      Globals.speedVector = Globals.spaceshipDirection * static_cast<float>(vr);
      lengthFactor = Globals.lorentzFactor;
    } else if (currentTrajectory) {
      Globals.lorentzFactor = 1.0;
      Globals.lengthContraction = 0.0f;
      Globals.spaceshipDirection = currentTrajectory->getDirectionVector();
      Globals.spaceshipSpeed = static_cast<float>(currentTrajectory->getVt());
      Globals.speedVector = Globals.spaceshipDirection * Globals.spaceshipSpeed;
    }
    lorentzFactor = Globals.lorentzFactor;
    if (transit.isLinearTrajectory()) calculateStarshipTime();
    else spaceshipDate = Globals.date.addTicksClamped(initialOffsetTime);
  } else if (!(target && target->objectType == spaceObjectType::SPACESHIP) && platform) {
    platform->setActive(false);
  }

  if (now < lift.startDate.ticks || now >= land.endDate.ticks) {
    spaceshipFlying = false;
    flightPhase = FlightPhase::NotFlying;
  } else if (spaceshipModelObject) {
    spaceshipModelObject->setLocalScale(Vector3(1.0f, 1.0f, static_cast<float>(lengthFactor)));
  }

  if (now < land.endDate.ticks) touchdownAnnounced = false;
  if (followed) {
    if (now > land.endDate.ticks && restsOnSurface()) {
      // The camera stays with the craft on the ground, for the user to look
      // at it there; the touchdown is told once.
      if (!touchdownAnnounced) {
        Globals.newMessageText = "Spaceship has landed";
        Globals.newMessage = true;
        touchdownAnnounced = true;
      }
    } else if (now > land.endDate.ticks && destinationObject) {
      UniverseCamera::setNewTarget(destinationObject->node());
      if (!satellite) {
        Globals.newMessageText = "Spaceship has landed";
        Globals.newMessage = true;
      }
    } else if (now < lift.startDate.ticks && originObject) {
      UniverseCamera::setNewTarget(originObject->node());
    }
  }
}

bool Spaceship::restsOnSurface() const {
  if (freeFlightMode || !spaceshipLaunched || mission != MissionType::Landing || !travelsToAnotherBody() ||
      spaceshipModelType == SpaceshipModelType::ArtificialSatellite || !landingTrajectory)
    return false;
  const int64_t end = landingTrajectory->endDate.ticks;
  return end < DateTime::MaxTicks && Globals.date.ticks >= end;
}

bool Spaceship::satelliteInService() const {
  if (spaceshipModelType != SpaceshipModelType::ArtificialSatellite || !Globals.config_satellites || !transitTrajectory)
    return false;
  const int64_t now = Globals.date.ticks;
  return now >= transitTrajectory->startDate.ticks && now <= transitTrajectory->endDate.ticks;
}

void Spaceship::calculateStarshipTime() {
  const SpaceshipTrajectory& s = *transitTrajectory;
  const double c = Constants::c;
  const double c2 = 8.98755149734871e16;
  const double k = 30570321471.191437;  // c / g0 in milliseconds
  const double g0 = kG0;
  const int64_t t = Globals.date.ticks - s.startDate.ticks;
  const double ts = static_cast<double>(t) * 1e-7;
  const double tAcc = static_cast<double>(s.T_acc), tVmax = static_cast<double>(s.T_vmax);
  const double root = std::sqrt(std::max(0.0, 1.0 - s.Vmax * s.Vmax / c2));
  const int64_t duration = s.endDate.ticks - s.startDate.ticks;
  double tau;
  if (t < 0) {
    tau = std::trunc(static_cast<double>(t) / 10000.0);
  } else if (static_cast<double>(t) / 10000.0 < tAcc) {
    tau = k * Utils::asinh(g0 * ts / c);
  } else if (static_cast<double>(t) / 10000.0 < tAcc + tVmax) {
    tau = std::trunc(k * Utils::asinh(g0 * tAcc / 1000.0 / c)) + std::trunc((ts - tAcc / 1000.0) * 1000.0 * root);
  } else if (t < duration) {
    const double f = tAcc / 1000.0;
    tau = std::trunc(tVmax * root) + std::trunc(2.0 * k * Utils::asinh(g0 * f / c)) -
          std::trunc(k * Utils::asinh(g0 * (2.0 * f + tVmax / 1000.0 - ts) / c));
  } else {
    tau = static_cast<double>(starshipTravelTime + Globals.date.ticks - s.endDate.ticks) / 10000.0;
  }
  starshipElapsedTime = static_cast<int64_t>(tau) * 10000;
  double earthDistance = 0.0;
  if (originObject && originObject->node() && Universe::earth && Universe::earth->node())
    earthDistance = glm::length(originObject->node()->localPosition() - Universe::earth->node()->localPosition());
  const int64_t lightSeconds = static_cast<int64_t>(earthDistance / kLightDelaySpeed);
  spaceshipDate = s.startDate.addTicksClamped(starshipElapsedTime - lightSeconds * 10000000 + initialOffsetTime);
}

// ---------------------------------------------------------------- status line

std::string Utils::getSpaceshipStatus(const Spaceship* spaceship) {
  if (!spaceship) return "Unknown";
  const Spaceship& s = *spaceship;
  auto nameOfSegment = [](const std::unique_ptr<SpaceshipTrajectory>& t) { return t ? t->destinationName : ""; };
  const SpaceObject* O = s.originObject;
  const SpaceObject* D = s.destinationObject;
  switch (s.flightPhase) {
    case FlightPhase::NotFlying:
      if (s.restsOnSurface()) return "Landed on " + nameOfSegment(s.landingTrajectory);
      return "Not Flying";
    case FlightPhase::LiftOff: return "Taking off from " + nameOfSegment(s.liftOffTrajectory);
    case FlightPhase::EnterOrbit: {
      const bool nearby = O && D && O->solarSystemIndex() == D->solarSystemIndex() &&
                          O->planetIndex() == D->planetIndex() &&
                          (O->satelliteIndex() < 0 || D->satelliteIndex() < 0 || O == D);
      if (nearby) return "Entering " + nameOfSegment(s.launchTrajectory) + " orbit";
      return nameOfSegment(s.launchTrajectory) + " escape orbit";
    }
    case FlightPhase::Transit:
      if (O == D) return "In orbit around " + nameOfSegment(s.transitTrajectory);
      return "In transit to " + nameOfSegment(s.transitTrajectory);
    case FlightPhase::Capture: return nameOfSegment(s.captureTrajectory) + " capture orbit";
    case FlightPhase::Landing:
      if (s.mission == MissionType::Landing) return "Landing at " + nameOfSegment(s.landingTrajectory);
      return "In orbit around " + nameOfSegment(s.landingTrajectory);
  }
  return "Unknown";
}
