#pragma once
// Record of one planet and its moons in the universe index.
#include <cstdint>
#include <vector>

#include "universe/Satellite.h"

struct Planet {
  int16_t nsatellites = 0;
  std::vector<Satellite> satellites;
  Node* planetObject = nullptr;
  SpaceObject* planetObjectComponent = nullptr;

  // Stores the node and its SpaceObject and loads its nChildren moons: moon i
  // is child i + 4 when the planet has rings (surface, shadow, label, flare
  // come first), else child i + 3.
  void LoadPlanet(Node* parent);
  // Moon number m, or nullptr when out of range.
  Satellite* getSatellite(int m);
};
