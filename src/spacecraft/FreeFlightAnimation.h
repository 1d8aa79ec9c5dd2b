#pragma once
// The per-frame look of a free-flying craft, on its model root: turns the
// model smoothly toward the attitude the user chose, lights the engines while
// the engine is on, glows and roars in an atmosphere, and holds the craft's
// predicted path and the state of a craft that rests on a surface. The model's nose (its +z axis) is the
// direction the free-flight dynamics thrust along.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "universe/Enums.h"

class BasicTrajectory;
class Spaceship;

class FreeFlightAnimation : public ComponentOf<FreeFlightAnimation> {
 public:
  static constexpr const char* kTypeName = "FreeFlightAnimation";

  Spaceship* spaceship = nullptr;
  float pitch = 0, yaw = 0, roll = 0;  // degrees
  bool enginesActive = false;
  bool grounded = false;  // hit the parent's surface: rests there, no longer integrated
  std::shared_ptr<BasicTrajectory> path;

  // Attitude from the camera's view (the record's turning speed is set by
  // the model's free-flight assembly, from the craft's mass).
  void initFreeFlight(Spaceship* s);
  void update() override;
  // One frame of the animation (update() runs it for a flying craft).
  void animateFreeFlightSpaceship();
  void ActivateEnginesFreeFlight(bool engineOn);
  // The re-entry glow of a craft slowed by an atmosphere, as strong as the
  // drag, and its roar.
  void CheckAtmosphericHeatingFreeFlight(float atmosphericDrag);
  // Plays or stops the engine sound of the model for this frame.
  void playEngineSound(bool followed);

  // The direction the chosen attitude mode wants the nose to point (unit,
  // universe frame); false for Unlocked and Locked, which have none.
  static bool wantedDirection(const Spaceship& s, Vector3& d);
  // Nose direction of a model turned by (pitch, yaw) degrees, and the
  // rotation that points it there with the world's up kept up.
  // The (pitch, yaw) in degrees that point the nose along d.
  static void anglesOf(const Vector3& d, float& pitchDeg, float& yawDeg);
  static Vector3 noseOf(float pitchDeg, float yawDeg);
  static Quaternion rotationTo(const Vector3& nose);
};
