// The camera on a craft near a surface: seen from the side with the local
// vertical up on the screen, and still so after the craft has crept along
// the ground for a long time.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace camtest
