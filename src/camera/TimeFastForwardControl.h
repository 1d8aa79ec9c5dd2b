#pragma once
// Fast forward: while on, walks the time scale one ladder step per frame
// toward the value at which the next event of interest (now the next launch
// window, a pending launch, the end of a followed craft's flight phase or
// its next apsis) arrives in about one second of real time.
// Child 0 is the button shown while fast forward is available but off,
// child 1 the one shown while it is on.
#include <cstdint>

#include "platform/core/Component.h"

class SpaceObject;

class TimeFastForwardControl : public ComponentOf<TimeFastForwardControl> {
 public:
  static constexpr const char* kTypeName = "TimeFastForwardControl";
  Node* fastForwardButtonInactive = nullptr;
  Node* fastForwardButtonActive = nullptr;

  void awake() override;
  void update() override;

  // Whether fast forward can be offered now.
  static bool available(const SpaceObject* target);
  // Scale (simulated seconds per second) at which the next event arrives in about one second.
  static int64_t wantedScale(const SpaceObject* target);

 private:
  // What the running fast forward heads for, as of its last step: the next
  // launch window (rather than a launch or a flight phase).
  bool towardsWindow = false;

  // Spacecraft targets: free flight runs to the next apsis (offered on a
  // stable orbit), a mission to the end of its current flight phase (not
  // offered on an orbit that never ends).
  static bool spaceshipAllowsFastForward(const SpaceObject* target);
  static int64_t spaceshipWantedScale(const SpaceObject* target);
};
