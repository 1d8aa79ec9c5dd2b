#pragma once
// Record of one star system: its stars, the planets that orbit the system as a
// whole, the system node and its barycenter SpaceObject.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "universe/Star.h"

class StarSystemObject;

struct SolarSystem {
  // Largest extent of a system (about 364 AU); keeps the camera limits sane
  // for systems with very distant planets.
  static constexpr float MAX_EXTENT = 54399992856576.0f;
  // Obliquity of the ecliptic at J2000 (IAU), degrees: the angle between the
  // catalogue's equatorial frame and the universe's ecliptic frame.
  static constexpr double kObliquityJ2000Degrees = 23.4392911;

  std::string name;
  int16_t nstars = 0;
  std::vector<Star> stars;
  int16_t nplanets = 0;
  std::vector<Planet> planets;
  Color color{0.0f, 255.0f, 0.0f, 1.0f};
  Node* solarSystemObject = nullptr;
  StarSystemObject* solarSystemComponent = nullptr;
  SpaceObject* barycenter = nullptr;
  // Where the system was placed, metres in the universe frame with the Sun
  // at the origin. The node moves with the floating origin, in single
  // precision; distances between systems are taken from this instead, so
  // that they do not depend on where the camera happens to be.
  Vector3d placedAt{0.0};

  // Reads the star-system node: places it by right ascension, declination and
  // distance, loads stars (children 1..nstars) and the system's own planets
  // (the next nplanets children), and sums the star masses and the extent.
  void LoadSolarSystem(Node* parentObject);

  // ---- flat planet numbering: the system's own planets first, then the
  // planets of star 0, star 1, ... Used where all planets of a system are
  // walked or drawn by one number.
  Planet* getPlanet(int planetIndex);
  // Barycenter for planetIndex < 0; else flat planet planetIndex when
  // satelliteIndex < 0; else that planet's moon.
  SpaceObject* getObject(int planetIndex, int satelliteIndex);
  // nplanets plus the planets of every star.
  int16_t getTotalPlanets() const;

  // ---- per-star numbering, as a body's own indices give it: planetIndex
  // counts planets under star starIndex, or under the system itself when
  // starIndex is -1. Every lookup from a body's own indices goes through these;
  // the flat number and the per-star number only agree when all planets belong
  // to star 0 and the system has none of its own.
  Planet* getPlanet(int starIndex, int planetIndex);
  // Star starIndex when planetIndex and satelliteIndex are both negative (the
  // barycenter when starIndex is -1 too); the barycenter when only
  // planetIndex is negative; else planet planetIndex of that star (of the
  // system for starIndex -1), or its moon satelliteIndex. nullptr when out of range.
  SpaceObject* getObject(int starIndex, int planetIndex, int satelliteIndex);
  Star* getStar(int starIndex);
};
