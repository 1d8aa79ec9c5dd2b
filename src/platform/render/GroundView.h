#pragma once
// The ground, the horizon and the sky of a body seen from just above its
// surface. A globe drawn as a mesh lies up to a few kilometres inside its
// sphere between its vertices, and a shell of atmosphere seen from within is
// no sky: near the ground the renderer instead finds the exact sphere per
// pixel along each eye ray, lights it, and colours the rays that miss it by
// the air they cross (black where there is none).
//
// The node sits at the body's centre; lengths are in its local units. The
// ground's fine pattern is fixed in the node's frame, so whatever stands on
// the ground in that frame stays on the same spot of it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GroundView : public ComponentOf<GroundView> {
 public:
  static constexpr const char* kTypeName = "GroundView";
  float radius = 1.0f;                // of the ground sphere
  Color color{0.45f, 0.42f, 0.36f, 1.0f};  // albedo of the ground
  // Optical depth of the air straight up from the ground, per colour
  // channel (0: no air, a black sky), and the height over which its
  // density falls by e.
  Vector3 airDepth{0.0f};
  float scaleHeight = 8000.0f;
  // Towards the star that lights the body (unit, the node's frame) and the
  // colour of its light above the air.
  Vector3 sunDirection{0, 1, 0};
  Color sunColor{1, 1, 1, 1};
  // Light that reaches the night side (earthshine on a moon, airglow).
  Color nightLight{0.02f, 0.02f, 0.025f, 1.0f};
  // How bright the sky about the eye is, 0 (black: no air, night, or too
  // high) to 1 (a full daylight sky): what else is drawn in the sky (far
  // stars and planets, their names) fades by it.
  float skyBrightness = 0.0f;
  void read(FieldReader& r) override;
};
