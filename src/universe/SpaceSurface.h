#pragma once
// Visible surface of a body (child 0 of its node): scale, orientation and
// sidereal spin, the cloud layer, the atmosphere shell that follows the
// camera distance, rings and their shadow, a star's prominences, corona and
// flare particles, and the close-up copy shown on the information and menu
// screens.
//
// Surfaces are authored with radius 1. Children of a planet's or moon's
// surface, in order: atmosphere (when the body has one), clouds, ring.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "universe/BodyRotation.h"

class SpaceObject;
class Node;
class Atmosphere;
class Cloudsphere;
class Ring;
class RingShadow;
class ParticleSystem;
class Prominence;
class Corona;
class Light;
class MeshRenderer;

class SpaceSurface : public ComponentOf<SpaceSurface> {
 public:
  static constexpr const char* kTypeName = "SpaceSurface";

  float cloudSpeedFactor = 0.4f;
  bool tidalLockedClouds = false;
  double rotation_w = 0;                   // rad per simulation millisecond
  int64_t rotationPeriodMilliseconds = 1;  // 0: no wrap
  int64_t timeMs;                          // simulation ms up to which the spin is applied
  Node* atmosphereObject = nullptr;
  Atmosphere* atmosphereComponent = nullptr;
  Node* cloudsObject = nullptr;
  Cloudsphere* cloudsComponent = nullptr;
  SpaceObject* parentObject = nullptr;
  bool tidalLockedSurface = false;
  bool hasClouds = false;
  Node* ringObject = nullptr;
  Ring* ring = nullptr;
  RingShadow* ringShadow = nullptr;
  ParticleSystem* solarFlares = nullptr;
  Prominence* prominence = nullptr;
  Corona* corona = nullptr;
  // Procedural look of a surface without a map: "auto" picks banded, rocky or
  // icy from the body's size, mass, albedo and temperature.
  std::string surfaceStyle = "auto";
  // Optional images (names relative to the data or asset folders): the
  // surface map, the cloud map and the ring's radial strip. A map that is not
  // installed leaves the procedural look, with one warning for all of them.
  std::string map, cloudMap, ringMap;
  // The colour of the ground seen from just above it, where the surface's
  // own colour is that of a larger whole (the Earth's oceans); alpha 0: the
  // surface's colour.
  Color groundColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Spin of the information-screen copy, degrees per second.
  static float objectInfoRotationSpeed;

  SpaceSurface();

  // Once with its body (while the body's angles are still degrees); without
  // `owner` the body is the SpaceObject of the nearest ancestor.
  void init(SpaceObject* owner = nullptr);
  void setRotationW(double period);
  void UpdateRotation();
  void UpdateAtmosphere();
  void updateMaterials();
  void updateSolarFlares(bool enable);
  void initObjectInfo(int32_t uiLayer, SpaceObject* parentSpaceObject, Node* parentStar);
  void AnimateObjectInfo();
  SpaceObject* getParentSpaceObject() const { return parentObject; }

  // Kept for callers that know the body by this name.
  SpaceObject* spaceObject = nullptr;

  void read(FieldReader& r) override;

 private:
  // Finds the effect components among the surface's children by the child
  // rules of the body kind.
  void findChildren();
  // Sets the surface's orientation to body-fixed axes (equatorial J2000).
  void orientTo(const BodyRotation::Axes& axes);
  void initStarColors();
  void initRing();
  void applyProceduralLook();
  void applyMaps();
};
