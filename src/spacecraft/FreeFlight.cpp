#include "spacecraft/FreeFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "missions/Spaceship.h"
#include "platform/core/Node.h"
#include "spacecraft/BasicTrajectory.h"
#include "spacecraft/FreeFlightAnimation.h"
#include "spacecraft/SpaceshipAnimation.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kG = 6.67384e-11;
constexpr double kC2 = 8.98755149734871e16;
constexpr double kLightDelaySpeed = 299792450.0;
constexpr double kNoDistance = 4.4e26;
constexpr double kEccentricityLimit = 0.98;

using T = SpaceshipModelType;

bool isSystem(const SpaceObject* o) { return o && o->objectType == spaceObjectType::STAR_SYSTEM; }
bool isStar(const SpaceObject* o) { return o && o->objectType == spaceObjectType::STAR; }
bool isStarLike(const SpaceObject* o) { return isSystem(o) || isStar(o); }

Vector3d nodePos(const SpaceObject* o) {
  return o && o->node() ? Vector3d(o->node()->localPosition()) : Vector3d(0.0);
}

double clampUnit(double x) { return std::max(-1.0, std::min(1.0, x)); }

FreeFlightAnimation* animationOf(const Spaceship& s) {
  return s.spaceshipModelObject ? s.spaceshipModelObject->getComponent<FreeFlightAnimation>() : nullptr;
}

void setVelocity(Spaceship& s, const Vector3d& v) {
  s.Vx = v.x;
  s.Vy = v.y;
  s.Vz = v.z;
}
Vector3d velocity(const Spaceship& s) { return {s.Vx, s.Vy, s.Vz}; }
Vector3d position(const Spaceship& s) { return {s.Px, s.Py, s.Pz}; }
void setPosition(Spaceship& s, const Vector3d& p) {
  s.Px = p.x;
  s.Py = p.y;
  s.Pz = p.z;
  s.positionFromParent = Vector3(p);
}

void placeNode(Spaceship& s, const SpaceObject* parent) {
  if (Node* n = s.spaceshipModelObject) n->setLocalPosition(Vector3(nodePos(parent) + position(s)));
}

void setIndicesOf(SpaceObject* craft, const SpaceObject* p) {
  craft->setIndex(p->solarSystemIndex(), p->starIndex(), p->planetIndex(), p->satelliteIndex());
}

// The bodies that are children of `parent` in the hierarchy, each with its
// own hand-over test.
template <class F>
void forEachChild(const SpaceObject* parent, F f) {
  SolarSystem* sys = Universe::getSolarSystem(parent->solarSystemIndex());
  if (!sys) return;
  if (isSystem(parent)) {
    for (Star& st : sys->stars)
      if (st.starComponent) f(st.starComponent);
    for (Planet& p : sys->planets)
      if (p.planetObjectComponent) f(p.planetObjectComponent);
  } else if (isStar(parent)) {
    if (Star* st = sys->getStar(parent->starIndex()))
      for (Planet& p : st->planets)
        if (p.planetObjectComponent) f(p.planetObjectComponent);
  } else if (parent->objectType == spaceObjectType::PLANET) {
    if (Planet* pl = Universe::getPlanetOf(parent))
      for (Satellite& m : pl->satellites)
        if (m.satelliteObjectComponent) f(m.satelliteObjectComponent);
  }
}

SpaceObject* chooseParent(const Spaceship& s, SpaceObject* parent, const Vector3d& craftPos) {
  const double d = glm::length(position(s));
  SpaceObject* chosen = parent;
  auto within = [&](SpaceObject* body) {
    return glm::length(craftPos - nodePos(body)) < 0.9 * body->realHillSphereRadius;
  };
  if (!isSystem(parent)) {
    const double hill = parent->realHillSphereRadius;
    if (((s.escapeVelocity < s.vMag && d > 0.99 * hill) || d > hill) && parent->parentSpaceObject)
      return parent->parentSpaceObject;
    forEachChild(parent, [&](SpaceObject* body) {
      if (within(body)) chosen = body;
    });
    return chosen;
  }
  if (d < FreeFlight::kThousandAU) {
    forEachChild(parent, [&](SpaceObject* body) {
      if (within(body)) chosen = body;
    });
    return chosen;
  }
  // Between the stars: the nearest system, when it is nearer than this one.
  double best = s.distanceFromParent;
  for (SolarSystem& sys : Universe::solarSystems) {
    if (!sys.barycenter) continue;
    const double dist = glm::length(craftPos - nodePos(sys.barycenter));
    if (dist < best) {
      best = dist;
      chosen = sys.barycenter;
    }
  }
  return chosen;
}

void postImpact(Spaceship& s, SpaceObject* parent) {
  SpaceObject* craft = s.spaceshipObject;
  if (UniverseCamera::target() != craft) return;
  if (isSystem(parent)) {
    if (SolarSystem* sys = Universe::getSolarSystem(parent->solarSystemIndex()))
      if (!sys->stars.empty() && sys->stars[0].starComponent) parent = sys->stars[0].starComponent;
  }
  if (parent && parent->node()) {
    UniverseCamera::setNewTarget(parent->node());
    UniverseCamera::zoomMax();
  }
  Globals.newMessageText = s.vMag < 10.0f ? "Spaceship has landed" : "Spaceship has crashed";
  Globals.newMessage = true;
}

// The radius a craft hits at, or 0 when it cannot hit anything here.
double surfaceRadius(const SpaceObject* parent) {
  if (!isSystem(parent)) return parent->radius;
  SolarSystem* sys = Universe::getSolarSystem(parent->solarSystemIndex());
  if (sys && sys->stars.size() == 1 && sys->stars[0].starComponent) return sys->stars[0].starComponent->radius;
  return 0.0;
}

const bool kHooksInstalled = [] {
  Spaceship::freeFlightUpdateHook = FreeFlight::step;
  Spaceship::freeFlightLaunchHook = FreeFlight::launch;
  return true;
}();
}  // namespace

float FreeFlight::craftRadius(SpaceshipModelType type) {
  switch (type) {
    case T::STS: return 30;
    case T::FalconHeavy: return 36;
    case T::NuclearFerry: return 52;
    case T::LewisIonRocket: return 25;
    case T::ProjectOrion: return 100;
    case T::ProjectDaedalus: return 150;
    case T::AntimatterRocket: return 380;
    case T::BussardRamjet: return 150;
    default: return 30;
  }
}

double FreeFlight::maxDeltaV(SpaceshipModelType type) {
  switch (type) {
    case T::STS: return 10000;
    case T::FalconHeavy: return 14000;
    case T::NuclearFerry: return 18000;
    case T::LewisIonRocket: return 42000;
    case T::ProjectOrion: return 130000;
    case T::ProjectDaedalus: return 89937734.4;
    case T::AntimatterRocket: return 239833958.4;
    case T::BussardRamjet: return 296794528;
    default: return 10000;
  }
}

void FreeFlight::setDestination(SpaceObject* craft, Node* body) {
  Spaceship* s = craft && craft->objectType == spaceObjectType::SPACESHIP ? craft->spaceshipObject : nullptr;
  if (!s || !s->freeFlightMode || !body) return;
  SpaceObject* o = body->getComponent<SpaceObject>();
  if (!o || o->objectType == spaceObjectType::SPACESHIP) return;
  s->destinationObject = o;
}

BasicTrajectory* FreeFlight::path(const Spaceship& s) { return s.freeFlightTrajectory; }

bool FreeFlight::grounded(const Spaceship& s) {
  const FreeFlightAnimation* a = animationOf(s);
  return a && a->grounded;
}

void FreeFlight::launch(Spaceship* s, Node* root, const std::vector<Node*>& spaceshipModules, Node* lander,
                        SpaceshipModelType type) {
  if (!s || !root) return;
  s->freeFlightLockedDirection = FreeFlightDirection::Unlocked;
  s->freeFlightMode = true;
  root->name = "Spaceship";
  root->setActive(true);
  s->spaceshipModelObject = root;
  s->spaceshipObject = root->getComponent<SpaceObject>();
  if (!s->spaceshipObject) s->spaceshipObject = root->addComponent<SpaceObject>();
  SpaceObject* craft = s->spaceshipObject;
  craft->spaceshipObject = s;
  craft->eccentricity = 1;
  s->spaceshipModelType = type;

  auto* model = root->getComponent<SpaceshipAnimation>();
  if (!model) model = root->addComponent<SpaceshipAnimation>();
  // The free-flight assembly, and the turning speed from the craft's mass.
  model->initFreeFlight(s, root, spaceshipModules, lander);
  auto* anim = root->getComponent<FreeFlightAnimation>();
  if (!anim) anim = root->addComponent<FreeFlightAnimation>();

  // The craft starts where the user is looking from, about the body the
  // camera looks at.
  SpaceObject* target = UniverseCamera::target();
  SpaceObject* parent = target ? Universe::getObject(target->solarSystemIndex(), target->starIndex(),
                                                     target->planetIndex(), target->satelliteIndex())
                               : nullptr;
  if (Universe::observableUniverse && root->parent() != Universe::observableUniverse)
    root->setParent(Universe::observableUniverse, false);
  if (!parent) {
    // Nothing to fly about (no camera target that is a body): the record
    // stays, not flying.
    s->spaceshipFlying = false;
    root->setActive(false);
    return;
  }
  setIndicesOf(craft, parent);
  craft->parentSpaceObject = parent;
  s->destinationObject = parent;
  craft->objectType = spaceObjectType::SPACESHIP;
  s->usedDeltaV = 0;
  craft->radius = craftRadius(type);
  s->MaxDeltaV = maxDeltaV(type);

  const Vector3d start = Vector3d(UniverseCamera::directionFromTarget()) * double(UniverseCamera::distanceToTarget());
  setPosition(*s, start);
  setVelocity(*s, Vector3d(0.0));
  s->vMag = 0;
  s->lorentzFactor = 1;
  s->inStableTrajectory = false;
  placeNode(*s, parent);

  Universe::disableTrajectories();
  UniverseCamera::setNewTarget(root);
  UniverseCamera::zoomMax();
  root->setLocalScale(Vector3(1.0f));
  s->starshipElapsedTime = 0;
  const double earthDistance = Universe::earth && Universe::earth->node()
                                   ? glm::length(Vector3d(Universe::earth->node()->localPosition()))
                                   : 0.0;
  s->initialOffsetTime = -static_cast<int64_t>(earthDistance / kLightDelaySpeed * 1e7);
  s->spaceshipDate = Globals.date.addTicksClamped(s->initialOffsetTime);
  s->spaceshipLaunched = false;
  s->spaceshipFlying = true;
  anim->initFreeFlight(s);
}

void FreeFlight::step(Spaceship* sp) {
  if (!sp || !sp->spaceshipObject) return;
  Spaceship& s = *sp;
  SpaceObject* craft = s.spaceshipObject;
  SpaceObject* parent = craft->parentSpaceObject;
  if (!parent) return;
  s.distanceAtPeriapsis = s.distanceAtApoapsis = static_cast<float>(kNoDistance);
  const double dt = static_cast<double>(Globals.timeIncrement) * 1e-7;
  FreeFlightAnimation* anim = animationOf(s);
  if (anim && anim->grounded) {
    // Resting on the surface: it rides along with the body, nothing more.
    s.atmosphericDrag = 0;
    placeNode(s, parent);
    return;
  }
  if (dt == 0) return;

  // A craft is only simulated while the camera looks into its neighbourhood,
  // so a distant one is frozen in time.
  const SpaceObject* target = UniverseCamera::target();
  if (!target) return;
  if (!isSystem(parent)) {
    if (target->solarSystemIndex() != craft->solarSystemIndex()) return;
    if (!isStar(parent) && target->starIndex() != craft->starIndex()) return;
    if (parent->objectType == spaceObjectType::SATELLITE && target->planetIndex() != craft->planetIndex()) return;
  }
  const bool followed = target == craft;

  s.spaceshipDate = s.spaceshipDate.addTicksClamped(
      static_cast<int64_t>(static_cast<double>(Globals.timeIncrement) / s.lorentzFactor));

  if (!s.freeFlightTrajectory && anim) {
    anim->path = std::make_shared<BasicTrajectory>();
    anim->path->init(nullptr, Colors::white);
    anim->path->disable();
    s.freeFlightTrajectory = anim->path.get();
  }
  BasicTrajectory* path = s.freeFlightTrajectory;

  Vector3d v = velocity(s);
  bool thrusted = false;
  if (Globals.engineOn && followed) {
    s.inStableTrajectory = false;
    // The burn always adds velocity along the nose, whichever way the clock
    // runs: reversing time replays the coast backwards but must not turn a
    // prograde burn into a retrograde one.
    double dv = std::fabs(dt) * kThrust / s.lorentzFactor;
    const bool ramjet = s.spaceshipModelType == T::BussardRamjet;
    if (!ramjet && s.usedDeltaV + dv > s.MaxDeltaV) dv = std::max(0.0, s.MaxDeltaV - s.usedDeltaV);
    s.usedDeltaV += dv;
    if (s.usedDeltaV >= s.MaxDeltaV) {
      s.usedDeltaV = s.MaxDeltaV;
      if (!ramjet) Globals.engineOn = Globals.engineAlwaysOn = false;
    }
    Vector3 nose = s.spaceshipModelObject ? s.spaceshipModelObject->forward() : Vector3(0, 0, 1);
    const float len = glm::length(nose);
    if (len > 0) nose /= len;
    v += dv * Vector3d(nose);
    thrusted = dv > 0;
  }

  s.atmosphericDrag = 0;
  const float pressure = parent->atmosphericPressure;
  const double hRel = glm::length(position(s)) / std::max(1.0f, parent->radius);
  if (!isStarLike(parent) && (pressure < 0 || pressure > 0.01f) && hRel < SpaceshipAnimation::kAtmosphereTop) {
    const double speed = glm::length(v);
    const double density = pressure > 0 ? std::sqrt(pressure) : 1.0;
    const double q = SpaceshipAnimation::airAt(hRel);
    const double k = speed * q * q * density * 2e-5;
    s.atmosphericDrag = static_cast<float>(0.01 * speed * k);
    // Drag only ever slows the craft: run backwards it would feed energy in
    // without bound (and at a large step flip the velocity).
    v /= 1.0 + std::fabs(dt) * k;
    s.inStableTrajectory = false;
  }

  // Sphere of influence.
  bool parentChanged = false;
  setVelocity(s, v);
  const Vector3d craftPos = nodePos(parent) + position(s);
  SpaceObject* newParent = chooseParent(s, parent, craftPos);
  if (newParent && newParent != parent) {
    s.inStableTrajectory = false;
    switch (s.freeFlightLockedDirection) {
      case FreeFlightDirection::CounterClockwise:
      case FreeFlightDirection::Clockwise:
      case FreeFlightDirection::Normal:
      case FreeFlightDirection::Antinormal: s.freeFlightLockedDirection = FreeFlightDirection::Forward; break;
      default: break;
    }
    const Vector3d frameVelocity = newParent->parentSpaceObject == parent
                                       ? -Vector3d(newParent->calculateOrbitalSpeed())
                                       : Vector3d(parent->calculateOrbitalSpeed());
    v += frameVelocity;
    if (s.destinationObject == parent) s.destinationObject = newParent;
    // The bodies have already moved on to this frame's date, so the old
    // parent's motion over this step is in the node positions; the step's
    // own integration below would add it a second time through the new
    // velocity (a jump of the parent's speed times the step, hundreds of
    // kilometres at a high time scale).
    setPosition(s, position(s) + nodePos(parent) - nodePos(newParent) - dt * frameVelocity);
    craft->parentSpaceObject = newParent;
    setIndicesOf(craft, newParent);
    parent = newParent;
    parentChanged = true;
  }

  const Vector3d r = position(s);
  const double dist = glm::length(r);
  s.distanceFromParent = static_cast<float>(dist);
  const Vector3d rHat = dist > 0 ? r / dist : Vector3d(0.0);
  if (s.destinationObject == parent || !s.destinationObject)
    s.distanceFromTarget = s.distanceFromParent;
  else
    s.distanceFromTarget = static_cast<float>(glm::length(nodePos(parent) + r - nodePos(s.destinationObject)));

  if (dist < kThousandAU && dist > 0) {
    const double a = double(parent->mass) * kG / (dist * dist);
    v -= dt * a * rHat;
    s.gravity = a;
    s.escapeVelocity = std::sqrt(2.0 * a * dist);
  } else {
    s.gravity = 0;
    s.escapeVelocity = 1e99;
  }

  double speed = glm::length(v);
  if (speed > kSpeedLimit) {
    v *= kSpeedLimit / speed;
    speed = kSpeedLimit;
  }
  s.vMag = static_cast<float>(speed);
  setVelocity(s, v);

  if (!s.inStableTrajectory) {
    s.lorentzFactor = 1.0 / std::sqrt(1.0 - speed * speed / kC2);
    setPosition(s, r + dt * v);
    placeNode(s, parent);
  }

  if (std::fabs(dt) * speed > 0.01 * dist) Universe::reduceTimeScale();

  bool showPath;
  if (followed) {
    Globals.speedVector = Vector3(v);
    Globals.lorentzFactor = s.lorentzFactor;
    Globals.lengthContraction = static_cast<float>(1.0 - 1.0 / s.lorentzFactor);
    Globals.spaceshipDirection = speed > 0 ? Vector3(v / speed) : Vector3(0.0f);
    Globals.spaceshipSpeed = s.vMag;
    showPath = !(UniverseCamera::distanceToTarget() < 200.0f * craft->radius) &&
               Globals.cinematicModeStatus != CinematicModeStatus::Full;
  } else {
    showPath = Globals.cinematicModeStatus == CinematicModeStatus::Inactive;
  }

  // Impact: the craft stops on the surface, reported once.
  const double surface = surfaceRadius(parent);
  if (surface > 0 && s.distanceFromParent < surface) {
    if (s.spaceshipModelObject) s.spaceshipModelObject->setActive(false);
    if (isSystem(parent)) {
      if (SolarSystem* sys = Universe::getSolarSystem(parent->solarSystemIndex()))
        if (Star* st = sys->getStar(0); st && st->starComponent) {
          SpaceObject* star = st->starComponent;
          setPosition(s, position(s) + nodePos(parent) - nodePos(star));
          craft->parentSpaceObject = star;
          setIndicesOf(craft, star);
          parent = star;
        }
    }
    const Vector3d p = position(s);
    const double pl = glm::length(p);
    setPosition(s, pl > 0 ? p * (surface / pl) : Vector3d(surface, 0, 0));
    s.distanceFromParent = static_cast<float>(surface);
    placeNode(s, parent);
    postImpact(s, parent);
    setVelocity(s, Vector3d(0.0));
    s.inStableTrajectory = false;
    if (anim) anim->grounded = true;
    if (followed) Globals.engineOn = Globals.engineAlwaysOn = false;
    if (path) path->disable();
    return;
  }

  if (dist >= kThousandAU) {
    craft->eccentricity = 1;
    if (path) {
      path->recalculate(&s);
      if (showPath) path->enable(); else path->disable();
      if (path->enabled()) path->draw();
    }
    s.inStableTrajectory = false;
    return;
  }

  bool hide = false;
  if (parentChanged || thrusted || s.atmosphericDrag > 0) {
    newOrbit(s);
    if (!(std::fabs(craft->eccentricity) < kEccentricityLimit)) hide = true;
    else if (path) path->recalculate(&s);
  } else if (std::fabs(craft->eccentricity) < kEccentricityLimit) {
    s.inStableTrajectory = true;
    craft->calculatePositionAndUpdate(Globals.date);
    setPosition(s, craft->calculatePositionDouble(craft->trueAnomaly));
    placeNode(s, parent);
    setVelocity(s, Vector3d(craft->calculateOrbitalSpeed_highPrecision()));
    s.vMag = static_cast<float>(glm::length(velocity(s)));
    calculateMinDistanceFromTarget(s);
    if (path) path->update(craft->trueAnomaly, s.positionFromParent);
  } else {
    hide = true;
  }
  if (path) {
    if (showPath && !hide) path->enable(); else path->disable();
    if (path->enabled()) path->draw();
  }
}

void FreeFlight::newOrbit(Spaceship& s) {
  SpaceObject* o = s.spaceshipObject;
  SpaceObject* parent = o ? o->parentSpaceObject : nullptr;
  if (!parent) return;
  const Vector3d r = position(s), v = velocity(s), up(0, 1, 0);
  const double rl = glm::length(r);
  const Vector3d h = glm::cross(r, v);
  const Vector3d N = glm::cross(up, h);
  const double mu = double(parent->mass) * kG;
  s.mu = mu;
  const Vector3d rHat = rl > 0 ? r / rl : Vector3d(0.0);
  const Vector3d ev = glm::cross(v, h) / mu - rHat;
  s.semiLatusRectum = glm::dot(h, h) / mu;
  const double e = glm::length(ev);
  o->eccentricity = e;
  s.inStableTrajectory = false;
  if (!(e < kEccentricityLimit)) return;

  const double hl = glm::length(h), nl = glm::length(N);
  o->semimajorAxis = -mu / (2.0 * (glm::dot(v, v) / 2.0 - mu / rl));
  o->inclination = hl > 0 ? std::acos(clampUnit(h.y / hl)) : 0.0;
  // A nodal line shorter than this (relative to |h|) means an equatorial
  // orbit: the node is undefined and the periapsis is measured from +x.
  const bool equatorial = !(nl > 1e-9 * hl);
  if (equatorial) {
    o->longAscendingNode = 0;
    if (e > 0) {
      // The orbit's plane is the x-z plane; seen from below (h along -y) z is mirrored.
      const double w = std::atan2(h.y >= 0 ? ev.z : -ev.z, ev.x);
      o->argPeriapsis = w < 0 ? w + kTwoPi : w;
    } else {
      o->argPeriapsis = 0;
    }
  } else {
    double node = std::acos(clampUnit(N.x / nl)) + kPi;
    if (N.z < 0) node = kTwoPi - node;
    o->longAscendingNode = node;
    if (e > 0) {
      double w = kPi - std::acos(clampUnit(glm::dot(N, ev) / (nl * e)));
      if (ev.y < 0) w = kTwoPi - w;
      o->argPeriapsis = w;
    } else {
      o->argPeriapsis = 0;
    }
  }
  double nu = 0;
  if (e > 0 && rl > 0) {
    nu = std::acos(clampUnit(glm::dot(ev, r) / (e * rl)));
    if (glm::dot(r, v) > 0) nu = kTwoPi - nu;
    if (nu > kPi) nu -= kTwoPi;
  } else if (rl > 0) {
    // A circle has no periapsis: the anomaly runs from the reference line.
    const SpaceObject& c = *o;
    const Vector3d A(std::cos(c.longAscendingNode), 0, std::sin(c.longAscendingNode));
    const Vector3d B(-std::sin(c.longAscendingNode) * std::cos(c.inclination), std::sin(c.inclination),
                     std::cos(c.longAscendingNode) * std::cos(c.inclination));
    nu = std::atan2(glm::dot(rHat, B), glm::dot(rHat, A));
  }
  o->trueAnomaly = nu;
  o->cosAscendingNode = std::cos(o->longAscendingNode);
  o->sinAscendingNode = std::sin(o->longAscendingNode);
  o->cosInclination = std::cos(o->inclination);
  o->sinInclination = std::sin(o->inclination);
  const double sq = std::sqrt(1.0 - e * e);
  const double E = std::atan2(sq * std::sin(nu), e + std::cos(nu));
  o->meanAnomaly = E - e * std::sin(E);
  const double period = kTwoPi * std::sqrt(o->semimajorAxis * o->semimajorAxis * o->semimajorAxis / mu) * 1000.0;
  o->translation_w = -kTwoPi / period;
  o->translationPeriodMilliseconds = std::max<int64_t>(1, static_cast<int64_t>(period));
  o->meanAnomaly2000 =
      o->meanAnomaly - o->translation_w * static_cast<double>(Globals.timeMs % o->translationPeriodMilliseconds);
  s.meanAnomalyAtPeriapsis = 0;
  s.meanAnomalyAtApoapsis = kPi;
  s.periapsisDate = s.apoapsisDate = DateTime::MinValue();
  calculateMinDistanceFromTarget(s);
}

void FreeFlight::calculateMinDistanceFromTarget(Spaceship& s) {
  SpaceObject* o = s.spaceshipObject;
  if (!o || Globals.timeDirection < 0) return;
  if (o->translation_w == 0) {
    s.periapsisDate = s.apoapsisDate = DateTime::MaxValue();
    return;
  }
  const double w = std::fabs(o->translation_w);
  auto secondsTo = [&](double M0) {
    double x = std::fmod(o->meanAnomaly - M0, kTwoPi);
    if (x < 0) x += kTwoPi;
    return x / (w * 1000.0);
  };
  const double ta = secondsTo(s.meanAnomalyAtApoapsis), tp = secondsTo(s.meanAnomalyAtPeriapsis);
  auto at = [](double seconds) { return Globals.date.addTicksClamped(static_cast<int64_t>(seconds * 1e7)); };
  s.periapsisDate = at(tp);
  s.apoapsisDate = at(ta);
  const SpaceObject* target = s.destinationObject;
  if (!target || target == o->parentSpaceObject || target->parentSpaceObject != o->parentSpaceObject) return;
  auto distanceAt = [&](DateTime d) {
    return static_cast<float>(glm::length(Vector3d(o->calculatePosition(d)) - Vector3d(target->calculatePosition(d))));
  };
  if (target->semimajorAxis > o->semimajorAxis) {
    s.distanceAtApoapsis = distanceAt(s.apoapsisDate);
    s.distanceAtPeriapsis = static_cast<float>(kNoDistance);
  } else {
    s.distanceAtPeriapsis = distanceAt(s.periapsisDate);
    s.distanceAtApoapsis = static_cast<float>(kNoDistance);
  }
}
