#pragma once
// Record of one natural moon in the universe index.
class Node;
class SpaceObject;

struct Satellite {
  Node* satelliteObject = nullptr;
  SpaceObject* satelliteObjectComponent = nullptr;

  // Stores the moon node and its SpaceObject.
  void LoadSatellite(Node* parent);
};
