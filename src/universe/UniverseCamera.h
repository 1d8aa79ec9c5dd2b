#pragma once
// The two facts about the space camera that the per-frame body rules use: its
// current target and its distance to that target in metres.
//
// Tools and tests that run without a space camera can pin both values; with
// nothing pinned and no camera there is no target and the distance is
// infinite (no orbit lines, no colliders, no flares).
class SpaceObject;

struct UniverseCamera {
  static SpaceObject* target();
  static float distanceToTarget();

  static void pin(SpaceObject* target, float distance);
  static void unpin();

 private:
  static bool pinned_;
  static SpaceObject* pinnedTarget_;
  static float pinnedDistance_;
};
