// The camera on a craft near a surface: seen from the side with the local
// vertical up on the screen, and still so after the craft has crept along
// the ground for a long time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/CameraTestWorld.h"

namespace camtest {
namespace {

class CraftViewTest : public World {};

TEST_F(CraftViewTest, NearTheGroundUpStaysTheLocalVertical) {
  SpaceObject* earth = body("Earth");
  ASSERT_NE(earth, nullptr);
  Node* craft = Universe::observableUniverse->addChild("Craft");
  SpaceObject* o = craft->addComponent<SpaceObject>();
  o->objectType = spaceObjectType::SPACESHIP;
  o->radius = 50.0f;
  o->parentSpaceObject = earth;
  // 50 m over the ground, creeping 1e-4 rad a frame along it: a turn of the
  // vertical too small for a quaternion between two single-precision
  // directions, which must not add up into a tilted horizon.
  const double R = earth->radius + 50.0;
  double angle = 0.3;
  const auto place = [&] {
    const Vector3 dir(static_cast<float>(std::cos(angle)), 0.2f, static_cast<float>(std::sin(angle)));
    craft->setLocalPosition(earth->node()->localPosition() + glm::normalize(dir) * static_cast<float>(R));
  };
  place();
  cam().init(craft, static_cast<float>(300.0 * Globals.Scale));
  Globals.movingCamera = false;
  frames(1);
  place();
  cam().viewFromSide();
  const auto vertical = [&] { return glm::normalize(-earth->node()->position()); };  // the craft is at the origin
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const Vector3 up = vertical();
    // Level: the camera's sideways axis lies in the horizontal plane, and
    // its up is on the side of the sky.
    EXPECT_LT(std::fabs(glm::dot(glm::cross(cam().node()->up(), cam().node()->forward()), up)), 2e-3f);
    EXPECT_GT(glm::dot(cam().node()->up(), up), 0.95f);
    // From the side: the camera a few degrees over the craft's horizon.
    const Vector3 p = glm::normalize(cam().getCameraPosition());
    const float elevation = std::asin(glm::dot(p, up)) * 57.2958f;
    EXPECT_GT(elevation, 0.0f);
    EXPECT_LT(elevation, 10.0f);
  };
  check("first view");
  for (int i = 0; i < 1500; ++i) {
    angle += 1e-4;
    place();
    frames(1);
  }
  check("after 1500 frames");
}

// Once the craft has climbed out of the frame of its vertical, the side
// view's elevation (edge-on to every orbit out in space) gives way to the
// one the camera had before, without a jump: over a slow climb, and over a
// fast-forwarded one that leaves the frame in a single frame.
TEST_F(CraftViewTest, AfterTheClimbTheElevationOfBeforeComesBack) {
  SpaceObject* earth = body("Earth");
  ASSERT_NE(earth, nullptr);
  for (const int climbFrames : {600, 1}) {
    SCOPED_TRACE(climbFrames);
    Node* craft = Universe::observableUniverse->addChild("Climbing Craft " + std::to_string(climbFrames));
    SpaceObject* o = craft->addComponent<SpaceObject>();
    o->objectType = spaceObjectType::SPACESHIP;
    o->radius = 50.0f;
    o->parentSpaceObject = earth;
    const Vector3 dir = glm::normalize(Vector3(0.4f, 0.5f, -0.7f));
    const auto place = [&](double height) {
      craft->setLocalPosition(earth->node()->localPosition() + dir * static_cast<float>(earth->radius + height));
    };
    place(50.0);
    cam().init(craft, static_cast<float>(300.0 * Globals.Scale));
    Globals.movingCamera = false;
    const float before = -0.5f;  // about 29 degrees over the universe's plane
    cam().setOrientation(before, 1.0f);
    frames(1);
    cam().viewFromSide();
    frames(1);
    Vector3 last = glm::normalize(cam().getCameraPosition());
    float biggestStep = 0.0f;
    // Up to three times the height where the frame starts turning back.
    const double top = 3.0 * 0.0156786 * earth->radius;
    for (int i = 1; i <= climbFrames + 400; ++i) {
      place(50.0 + (top - 50.0) * std::min(1.0, static_cast<double>(i) / climbFrames));
      frames(1);
      const Vector3 p = glm::normalize(cam().getCameraPosition());
      biggestStep = std::max(biggestStep, std::acos(std::clamp(glm::dot(p, last), -1.0f, 1.0f)) * 57.2958f);
      last = p;
    }
    EXPECT_FALSE(cam().turning());
    EXPECT_LT(biggestStep, 3.0f) << "degrees the camera moved round the craft in one frame";
    EXPECT_NEAR(cam().getAltitude(), before, 1e-3f);
    EXPECT_NEAR(last.y, std::sin(-before), 2e-3f) << "the elevation over the universe's plane";
  }
}

}  // namespace
}  // namespace camtest
