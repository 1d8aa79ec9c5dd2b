#pragma once
// Visible surface of a body (child 0 of its node): rotation, atmosphere,
// materials and solar flares.
//
// Placeholder: the body set-up and the per-frame code already call these
// entry points; the surface behaviour itself is filled in separately.
#include "platform/Component.h"

class SpaceObject;

class SpaceSurface : public ComponentOf<SpaceSurface> {
 public:
  static constexpr const char* kTypeName = "SpaceSurface";

  SpaceObject* spaceObject = nullptr;

  // Surfaces are authored with radius 1: scales the surface to the body's radius.
  void init(SpaceObject* owner);
  void UpdateRotation() {}
  void UpdateAtmosphere() {}
  void updateMaterials() {}
  void updateSolarFlares(bool /*enable*/) {}
};
