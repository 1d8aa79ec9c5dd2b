// The close-up copy of a body is turned about its axis so that the face its
// star lights in the sky faces the close-up's own light, and that light is on
// the side of the equator the eye looks from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "screens/CloseUpView.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"

namespace {

double azimuth(const glm::dvec3& v) { return std::atan2(v.x, v.z); }

TEST(CloseUpView, TheFaceLitInTheSkyFacesTheCloseUpsLightFromTheEyesSide) {
  Engine::reset();
  resetGlobals();
  Node* root = Engine::get().root();
  Node* starNode = root->addChild("Star");
  auto* star = starNode->addComponent<SpaceObject>();
  Node* bodyNode = root->addChild("Body");
  auto* body = bodyNode->addComponent<SpaceObject>();
  body->parentStar = star;
  body->surfaceObject = bodyNode->addChild("Surface");
  body->surfaceObject->setLocalRotation(Math::euler({0, 0, 23}) * Math::euler({0, 140, 0}));  // tilted, turned
  starNode->setPosition({5e3f, 100.0f, -2e3f});
  // The close-up: its own light and a copy holding the body's turn, in a
  // holder turned another way.
  Node* holder = root->addChild("Holder");
  holder->setPosition({0, -1e5f, 0});
  holder->setLocalRotation(Math::euler({0, -200, 0}));
  Node* lamp = root->addChild("Lamp");
  lamp->setPosition(holder->position() + Vector3(-30, 23, -32));
  Node* copy = holder->addChild("Copy");
  copy->setLocalRotation(body->surfaceObject->localRotation());
  const glm::dquat tiltBefore(copy->rotation());

  // The eye below the copy's equator, the lamp above it.
  Node* eye = root->addChild("Eye");
  const glm::dvec3 axis0 = tiltBefore * glm::dvec3(0, 1, 0);
  eye->setPosition(copy->position() + Vector3(glm::dvec3(0, 0, -15) - 30.0 * axis0));
  ASSERT_LT(glm::dot(glm::dvec3(lamp->position() - copy->position()), axis0) *
                glm::dot(glm::dvec3(eye->position() - copy->position()), axis0),
            0.0);

  CloseUpView::faceTheLight(copy, body, lamp, eye);

  const glm::dvec3 sun = glm::inverse(glm::dquat(body->surfaceObject->rotation())) *
                         glm::normalize(glm::dvec3(starNode->position() - bodyNode->position()));
  const glm::dvec3 light = glm::inverse(glm::dquat(copy->rotation())) *
                           glm::normalize(glm::dvec3(lamp->position() - copy->position()));
  EXPECT_NEAR(std::remainder(azimuth(sun) - azimuth(light), 2 * M_PI), 0.0, 1e-4);
  // Turned about its own axis only: the axis stays where it was.
  const glm::dvec3 axisBefore = tiltBefore * glm::dvec3(0, 1, 0), axisAfter = glm::dquat(copy->rotation()) * glm::dvec3(0, 1, 0);
  EXPECT_NEAR(glm::length(axisBefore - axisAfter), 0.0, 1e-5);
  // The lamp moved to the eye's side of the equator: a ring is seen lit.
  EXPECT_GT(glm::dot(glm::dvec3(lamp->position() - copy->position()), axisAfter) *
                glm::dot(glm::dvec3(eye->position() - copy->position()), axisAfter),
            0.0);
  Engine::reset();
  resetGlobals();
}

TEST(CloseUpView, ABodyLeansByItsOwnTiltNotByItsOrbitsPlane) {
  Engine::reset();
  resetGlobals();
  Node* root = Engine::get().root();
  auto* body = root->addChild("Body")->addComponent<SpaceObject>();
  Node* copy = root->addChild("Copy");
  struct Case {
    float skyLean, ownTilt, shown;  // degrees
  };
  // An orbit seen nearly edge-on with an upright body; the Earth; Uranus.
  for (const Case& c : {Case{74, 0, 0}, Case{23.4f, 23.44f, 23.4f}, Case{97.8f, 97.77f, 97.8f}}) {
    SCOPED_TRACE(c.skyLean);
    copy->setLocalRotation(Math::euler({0, 0, c.skyLean}) * Math::euler({0, 37, 0}));
    body->axialTilt = glm::radians(static_cast<double>(c.ownTilt));
    const glm::dvec3 before = glm::dquat(copy->rotation()) * glm::dvec3(0, 1, 0);
    CloseUpView::upright(copy, body);
    const glm::dvec3 axis = glm::dquat(copy->rotation()) * glm::dvec3(0, 1, 0);
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(axis.y, -1.0, 1.0))), c.shown, 0.05);
    // Leaning the way the sky leans it.
    if (c.shown > 1) {
      EXPECT_GT(glm::dot(glm::dvec2(axis.x, axis.z), glm::dvec2(before.x, before.z)), 0.0);
    }
  }
  Engine::reset();
  resetGlobals();
}

}  // namespace
