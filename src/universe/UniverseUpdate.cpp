// The per-frame universe update, the floating origin, the brightest-object
// magnitude and the touch-picking searches.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "camera/SpaceCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/StarSystemObject.h"
#include "universe/Universe.h"
#include "universe/SurfaceGround.h"
#include "universe/UniverseCamera.h"
#include "universe/Utils.h"

namespace {
constexpr float kHundredLightYears = 9.4607306e17f;
constexpr float kTwoHundredLightYears = 1.8921461e18f;
constexpr float kThousandLightYears = 9.4607302e18f;
constexpr float kThousandAU = 149599985598464.0f;
constexpr float kHalfAU = 74799996928.0f;
constexpr float kHundredthAU = 1495999872.0f;

SpaceObject* cameraTarget() { return UniverseCamera::target(); }
float cameraDistance() { return UniverseCamera::distanceToTarget(); }

// ---- the fleet's part, through the hooks its code installs.
void missionEnds(const SpaceObject* target, int& sO, int& pO, int& sD, int& pD) {
  if (Universe::fleet.missionEnds) Universe::fleet.missionEnds(target, sO, pO, sD, pD);
}
void updateSpaceships() {
  if (Universe::fleet.updateSpaceships) Universe::fleet.updateSpaceships();
}
void shiftSpaceships(const Vector3& p) {
  if (Universe::fleet.shiftSpaceships) Universe::fleet.shiftSpaceships(p);
}
void spaceshipCandidates(float d, const SpaceObject* target, const std::function<void(Node*)>& consider) {
  if (Universe::fleet.spaceshipCandidates) Universe::fleet.spaceshipCandidates(d, target, consider);
}

void setBodyActive(SpaceObject* o, bool active) {
  if (!o || !o->node()) return;
  o->node()->setActive(active);
  if (!active) o->disableTrajectory();
}

void showAndPosition(SpaceObject* o) {
  if (!o || !o->node()) return;
  o->node()->setActive(true);
  o->updatePosition();
}

// Moons follow their planet when its number is one of the numbers involved
// with the camera; the others are switched off once, on a target change.
void updateMoons(Planet& planet, int k, int pO, int pT, int pD, bool changed) {
  const bool involved = k == pO || k == pT || k == pD;
  for (Satellite& s : planet.satellites) {
    if (involved) showAndPosition(s.satelliteObjectComponent);
    else if (changed) setBodyActive(s.satelliteObjectComponent, false);
  }
}

void hidePlanet(Planet& planet) {
  setBodyActive(planet.planetObjectComponent, false);
  for (Satellite& s : planet.satellites) setBodyActive(s.satelliteObjectComponent, false);
}

MeshRenderer* surfaceRenderer(const SpaceObject* o) {
  return o && o->node() ? o->node()->getComponentInChildren<MeshRenderer>() : nullptr;
}

// Whether the main camera sees a body's surface. Asked of the main camera
// alone: the renderer's own test walks the scene for every camera, which
// would be most of the frame's cost, and only the universe view matters here.
bool rendererVisible(const SpaceObject* o) {
  const MeshRenderer* r = surfaceRenderer(o);
  const Camera* cam = Universe::mainCameraComponent;
  if (!r || !r->isActive() || !cam || !cam->isActive() || !cam->seesLayer(r->node()->layer)) return false;
  const Vector3 s = r->node()->lossyScale();
  const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return cam->sphereInView(r->node()->position(), r->boundingRadius() * scale);
}

// Screen-distance search shared by the two pickers.
struct NearestSearch {
  Camera* camera = nullptr;
  Vector2 position{0.0f};
  Node* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();

  float screenDistance(Node* n, bool& inFront) const {
    const Vector3 s = camera->worldToScreenPoint(n->position());
    inFront = s.z > 0;
    return std::hypot(s.x - position.x, s.y - position.y);
  }
  // orEqual: a tie goes to the later candidate.
  void consider(Node* n, bool orEqual = false) {
    if (!n || !n->activeInHierarchy()) return;
    bool inFront = false;
    const float dist = screenDistance(n, inFront);
    if (!inFront) return;
    if (dist < bestDistance || (orEqual && dist == bestDistance)) {
      bestDistance = dist;
      best = n;
    }
  }
  void considerBody(SpaceObject* o, bool orEqual = false) {
    if (o) consider(o->node(), orEqual);
  }
};

// Planets (and their moons) near a body, for a camera at distance d of a body
// of radius r: the close-up, planet and moon rules of the tap search.
void planetCandidates(NearestSearch& search, const SpaceObject* body, float d, float r, bool close) {
  SolarSystem* system = Universe::getSolarSystem(body->solarSystemIndex());
  if (!system) return;
  const bool planets = !close && (d > kHundredthAU || d > 10000.0f * r);
  const bool moons = !close && d > 4.0f * r && d < kHalfAU;
  if (planets) {
    Star* star = nullptr;
    if (body->starIndex() >= 0) star = system->getStar(body->starIndex());
    else if (body->nChildren == 1) star = system->getStar(0);
    if (star) {
      for (Planet& p : star->planets)
        if (p.planetObjectComponent && p.planetObjectComponent->semimajorAxis * 50.0 >= d)
          search.considerBody(p.planetObjectComponent);
    }
    for (Planet& p : system->planets) search.considerBody(p.planetObjectComponent);
  } else if (body->planetIndex() >= 0) {
    if (Planet* p = system->getPlanet(body->starIndex(), body->planetIndex()))
      search.considerBody(p->planetObjectComponent);
  }
  if (moons && body->planetIndex() >= 0) {
    if (Planet* p = system->getPlanet(body->starIndex(), body->planetIndex()))
      for (Satellite& s : p->satellites) search.considerBody(s.satelliteObjectComponent);
  }
}

float distanceFromPointToLine(const Vector3& x0, const Vector3& x1, const Vector3& x2) {
  const Vector3 d = x2 - x1;
  const float len = glm::length(d);
  if (len == 0) return glm::length(x0 - x1);
  return glm::length(glm::cross(x0 - x1, x0 - x2)) / len;
}
}  // namespace

// ---------------------------------------------------------------- per frame

void Universe::UpdatePositions() {
  SpaceObject* T = cameraTarget();
  int sT = -1, pT = -1, stT = -1, sO = -1, pO = -1, sD = -1, pD = -1;
  if (T) {
    sT = T->solarSystemIndex();
    pT = T->planetIndex();
    stT = T->starIndex();
    missionEnds(T, sO, pO, sD, pD);
  }
  const bool changed = T != previousTarget || (T && T->objectType == spaceObjectType::SPACESHIP);
  previousTarget = T;

  if (cameraDistance() < kHundredLightYears) {
    for (int i = 0; i < static_cast<int>(solarSystems.size()); ++i) {
      SolarSystem& system = solarSystems[static_cast<size_t>(i)];
      const bool active = i == sT || i == sO || i == sD;
      for (Star& star : system.stars) {
        if (star.starComponent) star.starComponent->updatePosition();
        if (active) {
          if (star.starComponent) star.starComponent->updateSolarFlares(true);
          for (int k = 0; k < static_cast<int>(star.planets.size()); ++k) {
            Planet& planet = star.planets[static_cast<size_t>(k)];
            showAndPosition(planet.planetObjectComponent);
            updateMoons(planet, k, pO, pT, pD, changed);
          }
        } else if (changed) {
          if (star.starComponent) star.starComponent->updateSolarFlares(false);
          for (Planet& planet : star.planets) hidePlanet(planet);
        }
      }
      if (active) {
        for (int k = 0; k < static_cast<int>(system.planets.size()); ++k) {
          Planet& planet = system.planets[static_cast<size_t>(k)];
          showAndPosition(planet.planetObjectComponent);
          updateMoons(planet, k, pO, pT, pD, changed);
        }
      } else if (changed) {
        for (Planet& planet : system.planets) hidePlanet(planet);
      }
    }
  }

  Globals.lorentzFactor = 1.0;
  Globals.lengthContraction = 0.0f;
  updateSpaceships();

  if (spaceCameraComponent) spaceCameraComponent->UpdateCameraPosition();

  if (SolarSystem* system = getSolarSystem(sT)) {
    if (pT >= 0) {
      // The body's own star and planet numbers: the flat system numbering
      // would pick another planet in systems with several stars.
      if (Planet* planet = system->getPlanet(stT, pT)) {
        if (planet->planetObjectComponent) planet->planetObjectComponent->updateSurface();
        for (Satellite& s : planet->satellites)
          if (s.satelliteObjectComponent) s.satelliteObjectComponent->updateSurface();
      }
    } else if (stT >= 0) {
      if (Star* star = system->getStar(stT))
        if (star->starComponent) star->starComponent->updateSurface();
    }
  }
}

void Universe::applyScaleAndRelativisticView() {
  if (observableUniverse) observableUniverse->setLocalScale(Vector3(1.0f) * Globals.Scale);
  SurfaceGround::update();
  if (Globals.lorentzFactor <= Constants::lorentzFactorThreshold) {
    if (relativisticSpace) relativisticSpace->setLocalScale(Vector3(1.0f));
    Globals.backgroundDopplerColor = Colors::white;
    return;
  }
  if (relativisticSpace) {
    relativisticSpace->setUp(Globals.spaceshipDirection);
    relativisticSpace->setLocalScale(Vector3(1.0f, 1.0f - Globals.lengthContraction, 1.0f));
  }
  if (observableUniverse) observableUniverse->setLocalRotation(Quaternion(1, 0, 0, 0));
  Vector3 w(0.0f);
  if (mainCamera) {
    if (Globals.cockpitMode) {
      w = -mainCamera->forward();
    } else {
      const Vector3 p = mainCamera->localPosition();
      if (glm::length(p) > 0) w = glm::normalize(p);
    }
  }
  const float k = glm::dot(Globals.spaceshipDirection, w);
  const float D = static_cast<float>(
      1.0 / (Globals.lorentzFactor * (1.0 + k * Globals.spaceshipSpeed / Constants::c)));
  Globals.backgroundDopplerColor = Utils::getStarColor(6000.0f, D);
}

// ---------------------------------------------------------------- floating origin

void Universe::centerAroundPosition(Vector3 targetPosition) {
  const Vector3 P = targetPosition;
  auto shift = [&P](SpaceObject* o) {
    if (o && o->node()) o->node()->setLocalPosition(o->node()->localPosition() - P);
  };
  for (SolarSystem& system : solarSystems) {
    if (system.solarSystemComponent) {
      system.solarSystemComponent->newtonianPosition -= P;
      if (system.solarSystemObject) system.solarSystemObject->setLocalPosition(system.solarSystemComponent->newtonianPosition);
    }
    for (Star& star : system.stars) {
      shift(star.starComponent);
      for (Planet& planet : star.planets) {
        shift(planet.planetObjectComponent);
        for (Satellite& s : planet.satellites) shift(s.satelliteObjectComponent);
      }
    }
    for (Planet& planet : system.planets) {
      shift(planet.planetObjectComponent);
      for (Satellite& s : planet.satellites) shift(s.satelliteObjectComponent);
    }
  }
  shiftSpaceships(P);
}

void Universe::centerAroundTarget(Node* target) {
  if (!target) return;
  centerAroundPosition(target->localPosition());
  // The universe node and its parent sit at the world origin, so the world
  // origin is the local origin. Going through the world-to-local matrix would
  // fail at galaxy scales: the inverse of a scale of 1e-19 underflows in single
  // precision and turns every position into NaN.
  target->setLocalPosition(Vector3(0.0f));
}

// ---------------------------------------------------------------- orbit lines

void Universe::disableTrajectories() {
  SpaceObject* T = cameraTarget();
  if (!T) return;
  SolarSystem* system = getSolarSystem(T->solarSystemIndex());
  if (!system) return;
  auto disablePlanet = [T](Planet& planet, int k) {
    if (planet.planetObjectComponent) planet.planetObjectComponent->disableTrajectory();
    if (k == T->planetIndex())
      for (Satellite& s : planet.satellites)
        if (s.satelliteObjectComponent) s.satelliteObjectComponent->disableTrajectory();
  };
  for (Star& star : system->stars) {
    if (system->nstars > 1 && star.starComponent) star.starComponent->disableTrajectory();
    for (int k = 0; k < static_cast<int>(star.planets.size()); ++k) disablePlanet(star.planets[static_cast<size_t>(k)], k);
  }
  for (int k = 0; k < static_cast<int>(system->planets.size()); ++k) disablePlanet(system->planets[static_cast<size_t>(k)], k);
}

// ---------------------------------------------------------------- sky brightness

float Universe::calculateBrightestObjectMagnitude() {
  constexpr float kNone = Constants::ThresholdApparentMagnitude;
  SpaceObject* B = cameraTarget();
  if (B && B->objectType == spaceObjectType::SPACESHIP) B = B->parentSpaceObject;
  if (!B) return kNone;
  if (B->objectType == spaceObjectType::STAR) return rendererVisible(B) ? B->apparentMagnitude : kNone;

  float m = kNone;
  const bool isMoon = B->objectType == spaceObjectType::SATELLITE;
  const bool isPlanetOrMoon = isMoon || B->objectType == spaceObjectType::PLANET;
  SpaceObject* P = nullptr;
  if (isMoon) m = std::min(m, B->calculateApparentMagnitude());
  if (isPlanetOrMoon) {
    if (Planet* planet = getPlanetOf(B)) P = planet->planetObjectComponent;
    if (P && rendererVisible(P)) m = std::min(m, P->calculateApparentMagnitude());
  }
  SolarSystem* system = getSolarSystem(B->solarSystemIndex());
  if (!system || !mainCamera) return m;
  const Vector3 cameraPosition = mainCamera->position();
  for (Star& star : system->stars) {
    SpaceObject* S = star.starComponent;
    if (!S || !rendererVisible(S)) continue;
    const Vector3 starPosition = S->node()->position();
    bool eclipsed = false;
    if (isPlanetOrMoon && P && P->node()) {
      eclipsed = distanceFromPointToLine(P->node()->position(), cameraPosition, starPosition) / Globals.Scale <
                 P->radius;
    }
    if (!eclipsed && isMoon && glm::length(cameraPosition) > 0) {
      const Vector3 n = glm::normalize(cameraPosition);
      eclipsed = glm::length(glm::cross(n, B->node()->position() - starPosition)) / Globals.Scale < B->radius;
    }
    if (!eclipsed) m = std::min(m, S->apparentMagnitude);
  }
  return m;
}

// ---------------------------------------------------------------- picking

Node* Universe::FindNearestObject(Vector2 position) {
  if (Globals.selectSpaceshipTarget) return FindNearestTarget(position);
  if (!mainCameraComponent) return nullptr;
  NearestSearch search;
  search.camera = mainCameraComponent;
  search.position = position;
  SpaceObject* T = cameraTarget();
  if (T && T->node()) {
    bool inFront = false;
    search.best = T->node();
    search.bestDistance = search.screenDistance(T->node(), inFront);
  }
  const float d = cameraDistance();
  if (T && d <= kTwoHundredLightYears) {
    if (d > kThousandAU) {
      for (SolarSystem& system : solarSystems) search.consider(system.solarSystemObject);
    } else {
      const float r = T->radius;
      const bool close = d < 4.0f * r && T->objectType != spaceObjectType::STAR_SYSTEM;
      if (!close)
        if (SolarSystem* system = getSolarSystem(T->solarSystemIndex()))
          for (Star& star : system->stars) search.considerBody(star.starComponent);
      planetCandidates(search, T, d, r, close);
    }
  }
  if (d < kThousandLightYears) spaceshipCandidates(d, T, [&search](Node* n) { search.consider(n); });
  return search.best;
}

Node* Universe::FindNearestTarget(Vector2 position) {
  SpaceObject* craft = cameraTarget();
  if (!craft || !mainCameraComponent) return nullptr;
  SpaceObject* parent = craft->parentSpaceObject;
  NearestSearch search;
  search.camera = mainCameraComponent;
  search.position = position;
  search.best = parent ? parent->node() : nullptr;

  float fromParent = 0.0f;
  if (parent && parent->node() && craft->node())
    fromParent = glm::length(craft->node()->localPosition() - parent->node()->localPosition());
  const float D = std::max(cameraDistance(), fromParent);
  if (D > kTwoHundredLightYears) return search.best;
  for (SolarSystem& system : solarSystems) search.consider(system.solarSystemObject);
  if (D >= kThousandAU) return search.best;
  if (SolarSystem* system = getSolarSystem(craft->solarSystemIndex()))
    for (Star& star : system->stars) search.considerBody(star.starComponent, true);
  planetCandidates(search, craft, D, craft->radius, false);
  return search.best;
}

// ---------------------------------------------------------------- main menu

SpaceObject* Universe::getRandomPlanet() {
  Engine& engine = Engine::get();
  const int c = engine.randomRange(0, 3);
  SolarSystem* home = getSolarSystem(0);
  if (c == 0 || !home) return earth;
  if (c == 1) {
    const int total = home->getTotalPlanets();
    if (total <= 0) return earth;
    return home->getObject(engine.randomRange(0, total), -1);
  }
  if (totalPlanets <= 0) return earth;
  int n = engine.randomRange(0, static_cast<int>(totalPlanets));
  for (SolarSystem& system : solarSystems) {
    const int total = system.getTotalPlanets();
    if (n < total) return system.getObject(n, -1);
    n -= total;
  }
  return earth;
}
