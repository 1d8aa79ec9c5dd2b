#pragma once
// Record of one star and its planets in the universe index.
#include <cstdint>
#include <vector>

#include "universe/Planet.h"

struct Star {
  // Fixed children of a star node before its planets: surface, light, label, far flare.
  static constexpr int STAR_OBJECTS = 4;

  int16_t nplanets = 0;
  std::vector<Planet> planets;
  Node* starObject = nullptr;
  SpaceObject* starComponent = nullptr;

  // Stores the node and its SpaceObject; planet i is child i + STAR_OBJECTS.
  void LoadStar(Node* parent);
  // Planet number p under this star, or nullptr when out of range.
  Planet* getPlanet(int p);
};
