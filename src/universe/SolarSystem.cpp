#include "universe/SolarSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Node.h"
#include "universe/SpaceObject.h"
#include "universe/StarSystemObject.h"

void SolarSystem::LoadSolarSystem(Node* parentObject) {
  solarSystemObject = parentObject;
  name = parentObject->name;
  solarSystemComponent = parentObject->getComponent<StarSystemObject>();
  barycenter = parentObject->getComponent<SpaceObject>();
  barycenter->mass = 0.0f;
  solarSystemComponent->totalMass = 0.0f;
  barycenter->radius = 0.0f;
  nstars = solarSystemComponent->nstars;
  nplanets = solarSystemComponent->nplanets;
  barycenter->nChildren = nstars;

  // Direction from right ascension and declination. The catalogue gives
  // equatorial coordinates, but the universe frame is the ecliptic (the
  // planets' orbits lie in its x-z plane, y towards the ecliptic north pole),
  // so the equatorial unit vector is turned by the obliquity about the
  // equinox direction (+x) before it is mapped to the frame's axes
  // (ecliptic X -> x, ecliptic Y -> z, ecliptic pole -> y). Without the turn,
  // every star system would sit up to 23 degrees from where it is in the sky.
  const double alpha = solarSystemComponent->rightAscension * std::numbers::pi / 180.0;
  const double delta = solarSystemComponent->declination * std::numbers::pi / 180.0;
  const double eps = kObliquityJ2000Degrees * std::numbers::pi / 180.0;
  const double ex = std::cos(delta) * std::cos(alpha);
  const double ey = std::cos(delta) * std::sin(alpha);
  const double ez = std::sin(delta);
  const Vector3 direction(static_cast<float>(ex), static_cast<float>(-ey * std::sin(eps) + ez * std::cos(eps)),
                          static_cast<float>(ey * std::cos(eps) + ez * std::sin(eps)));
  const float distance = solarSystemComponent->distanceFromSun * 9460730621329408.0f;
  const Vector3 position = direction * distance;
  parentObject->setLocalPosition(position);
  placedAt = Vector3d(position);
  solarSystemComponent->newtonianPosition = position;

  stars.assign(nstars, Star{});
  for (int i = 0; i < nstars; ++i) {
    Star& star = stars[i];
    star.LoadStar(parentObject->child(i + 1));
    const SpaceObject* sc = star.starComponent;
    barycenter->mass += sc->mass * 1.9891e30f;  // still solar masses here
    float extent = std::max(barycenter->radius, sc->radius * 6.96342e8f);
    extent = std::max(extent, static_cast<float>(sc->semimajorAxis));
    for (const Planet& p : star.planets)
      extent = std::max(extent, static_cast<float>(p.planetObjectComponent->semimajorAxis));
    barycenter->radius = extent;
  }
  planets.assign(nplanets, Planet{});
  for (int i = 0; i < nplanets; ++i) {
    planets[i].LoadPlanet(parentObject->child(nstars + 1 + i));
    barycenter->radius =
        std::max(barycenter->radius, static_cast<float>(planets[i].planetObjectComponent->semimajorAxis));
  }
  barycenter->radius = std::min(barycenter->radius, MAX_EXTENT);
  solarSystemComponent->totalMass = barycenter->mass;
}

Planet* SolarSystem::getPlanet(int planetIndex) {
  if (planetIndex < 0) return nullptr;
  if (planetIndex < nplanets) return &planets[planetIndex];
  int rest = planetIndex - nplanets;
  for (Star& star : stars) {
    if (rest < star.nplanets) return &star.planets[rest];
    rest -= star.nplanets;
  }
  return nullptr;
}

SpaceObject* SolarSystem::getObject(int planetIndex, int satelliteIndex) {
  if (planetIndex < 0) return barycenter;
  Planet* p = getPlanet(planetIndex);
  if (!p) return nullptr;
  if (satelliteIndex < 0) return p->planetObjectComponent;
  Satellite* s = p->getSatellite(satelliteIndex);
  return s ? s->satelliteObjectComponent : nullptr;
}

int16_t SolarSystem::getTotalPlanets() const {
  int total = nplanets;
  for (const Star& star : stars) total += star.nplanets;
  return static_cast<int16_t>(total);
}

Star* SolarSystem::getStar(int starIndex) {
  if (starIndex < 0 || starIndex >= static_cast<int>(stars.size())) return nullptr;
  return &stars[starIndex];
}

Planet* SolarSystem::getPlanet(int starIndex, int planetIndex) {
  if (planetIndex < 0) return nullptr;
  if (starIndex < 0) return planetIndex < static_cast<int>(planets.size()) ? &planets[planetIndex] : nullptr;
  Star* star = getStar(starIndex);
  return star ? star->getPlanet(planetIndex) : nullptr;
}

SpaceObject* SolarSystem::getObject(int starIndex, int planetIndex, int satelliteIndex) {
  if (planetIndex < 0) {
    if (satelliteIndex >= 0 || starIndex < 0) return barycenter;
    Star* star = getStar(starIndex);
    return star ? star->starComponent : nullptr;
  }
  Planet* p = getPlanet(starIndex, planetIndex);
  if (!p) return nullptr;
  if (satelliteIndex < 0) return p->planetObjectComponent;
  Satellite* s = p->getSatellite(satelliteIndex);
  return s ? s->satelliteObjectComponent : nullptr;
}
