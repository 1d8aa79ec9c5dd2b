#pragma once
// Drives the universe view until the full screen flow takes over: on its first
// frame it loads the universe from the scene and points the camera at the
// start body; every frame after that it runs the universe update and applies
// the world scale and the relativistic view.
//
// It sits after the clock in scene order, so each frame the date advances
// first, then the bodies, the fleet and the camera move.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "universe/DateTime.h"

class Node;
class SpaceObject;

class UniverseViewDriver : public ComponentOf<UniverseViewDriver> {
 public:
  static constexpr const char* kTypeName = "UniverseViewDriver";

  // Start body by English or Chinese name; empty: the Earth.
  std::string startTarget;
  // Real distance from the start body, metres; 0 or less: 2.5 of its radii
  // (the closest the camera goes).
  double startDistance = 0;
  // Camera angles, radians (a negative altitude is above the body's plane).
  float startAltitude = -0.7853982f;
  float startAzimuth = 0;
  // Instead of the two angles: look at the start body from its lit side,
  // kDaySideAngle from the direction of its star (turned up and to the side),
  // so that the terminator runs near its edge rather than through its middle.
  bool startOnDaySide = false;
  // With startOnDaySide: the chosen altitude stays, and the camera turns
  // kDaySideAngleDeg from the star's azimuth at it (an elevation alone asks
  // for no particular side, so the lit one).
  bool startAzimuthOnDaySide = false;
  static constexpr double kDaySideAngleDeg = 30.0;
  // Simulated date to start from instead of the wall clock.
  bool useStartDate = false;
  DateTime startDate{};

  bool initialized = false;
  bool dateApplied = false;

  void update() override;
  void read(FieldReader& r) override;

  // The first frame's work: load, then aim the camera. Public for tools that
  // drive frames themselves.
  void startUniverse();
  void applyStartDate();
  // Places every body once for the camera's new target, distance and
  // angles, before any frame is drawn, so that the first frame already has
  // the light, scale and orbit lines of the settled view (a frame drawn
  // with the state of the loading frame comes out over-exposed).
  static void settleStartView();

  // Camera angles (SpaceCamera::setOrientation) that look at `body` from
  // kDaySideAngleDeg off the direction of its star; false for a star, or a
  // body whose star is not loaded.
  static bool daySideOrientation(const SpaceObject* body, float& altitude, float& azimuth);
  // The azimuth kDaySideAngleDeg beside the star's, for a camera at any
  // altitude; `fallback` when the star is not known.
  static float dayAzimuth(const SpaceObject* body, float fallback);

  // The universe node below `root`: the parent of the node holding the fleet list.
  static Node* findUniverseNode(Node* root);
};
