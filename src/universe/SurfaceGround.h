#pragma once
// The ground, horizon and sky under a camera that is near a planet's or a
// moon's surface (a craft on its pad, climbing, landing or landed): one
// GroundView (platform/render/GroundView.h) under the universe node, placed
// at that body's centre each frame and filled from the body's data; the
// body's own atmosphere and cloud shells, which are made to be seen from
// outside, are switched off meanwhile.
#include "platform/core/Math.h"

class GroundView;
class SpaceObject;

namespace SurfaceGround {
// The ground is shown while the camera is within this share of the body's
// radius above its surface.
constexpr double kReach = 0.05;

// After the universe's scale is applied, every frame.
void update();
// The body whose ground is shown this frame, or none.
SpaceObject* body();
// The view itself (none before the first frame near a surface).
GroundView* view();
// How high the star of `body` stands over the horizon of the point of its
// surface below `where` (universe frame): the sine of its elevation.
double sunElevation(const SpaceObject& body, const Vector3& where);
// The brightness of the sky about the camera this frame (0 with no ground
// shown), as the view publishes it.
float skyBrightness();
// How much of a point of light of apparent magnitude `magnitude` shows
// through that sky: 1 in a black sky, 0 for what the daylight washes out
// (in a full day sky only Venus still shows, faintly; the Moon and the Sun
// stay).
float visibility(float magnitude);
}  // namespace SurfaceGround
