// The Lagrange-point control of the universe view: offered for planets and
// moons, stepping L1..L5 and round again, gone (and cleared) for a star; the
// five points drawn with their names from the first press, kept while the
// user zooms out, and the way back to the body as it was.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "platform/render/Render.h"
#include "platform/widgets/Text.h"
#include "screens/LagrangeButton.h"
#include "screens/LagrangePointMarkers.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

namespace {

constexpr const char* kButton = "/Canvas/Main Screen/Lagrange";

class LagrangeButtonTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    startMainScene();
    click(find("/Canvas/Main Menu Screen/Menu Button 0"));  // 进入宇宙
    run(2);
  }
  static bool shown(const char* child) {
    Node* n = find(std::string(kButton) + "/" + child);
    return n && n->activeInHierarchy();
  }
};

TEST_F(LagrangeButtonTest, StepsThroughTheFivePointsOfAPlanet) {
  ASSERT_EQ(Universe::spaceCameraComponent->targetComponent, Universe::earth);
  EXPECT_TRUE(shown("Lagrange Points"));
  EXPECT_FALSE(shown("Lagrange Selection"));
  const char* names[] = {"L1", "L2", "L3", "L4", "L5", "L1"};
  click(find(std::string(kButton) + "/Lagrange Points"));
  for (int i = 0; i < 6; ++i) {
    run();
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(static_cast<int>(Globals.selectedLagrangePoint), i % 5 + 1);
    EXPECT_TRUE(shown("Lagrange Selection"));
    EXPECT_FALSE(shown("Lagrange Points"));
    EXPECT_EQ(find(std::string(kButton) + "/Lagrange Selection/Label")->getComponent<Text>()->text, names[i]);
    if (i < 5) click(find(std::string(kButton) + "/Lagrange Selection"));
  }
}

TEST_F(LagrangeButtonTest, AStarHasNoPointsAndClearsTheSelection) {
  Globals.selectedLagrangePoint = LagrangePoint::L4;
  Universe::spaceCameraComponent->setNewTarget(Universe::sun->node());
  run(2);
  EXPECT_FALSE(shown("Lagrange Points"));
  EXPECT_FALSE(shown("Lagrange Selection"));
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);
}

TEST_F(LagrangeButtonTest, ThePointsAreDrawnWhileShownAndBackLeadsToTheBodyAsItWas) {
  SpaceObject* moon = Universe::getObject(0, 0, 2, 0);
  ASSERT_TRUE(moon);
  SpaceCamera* cam = Universe::spaceCameraComponent;
  cam->init(moon->node(), Constants::DefaultCameraDistance);
  run(2);
  auto* control = find(kButton)->getComponent<LagrangeButton>();
  ASSERT_TRUE(control && control->markers());
  const LagrangePointMarkers* markers = control->markers();
  auto drawn = [&](int k) {
    const Node* p = markers->point(k);
    const Node* l = markers->label(k);
    return p && l && p->getComponent<Sprite>()->enabled() && l->getComponent<TextLabel>()->enabled();
  };
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(drawn(k)) << "L" << k << " before the first press";
  EXPECT_FALSE(shown("Lagrange Back"));
  const float scale = Globals.Scale, azimuth = cam->angle_az, altitude = cam->angle_alt;

  // At L1 the other four are drawn where the body's orbit puts them, named.
  click(find(std::string(kButton) + "/Lagrange Points"));
  run(2);
  ASSERT_EQ(Globals.selectedLagrangePoint, LagrangePoint::L1);
  EXPECT_EQ(control->pointsShownFor(), moon);
  EXPECT_TRUE(shown("Lagrange Back"));
  for (int k = 2; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(drawn(k));
    const char* const names[] = {"", "L1", "L2", "L3", "L4", "L5"};
    EXPECT_EQ(markers->label(k)->getComponent<TextLabel>()->text, names[k]);
    const Vector3 want = moon->node()->position() + moon->getLagrangePoint(k) * Globals.Scale;
    EXPECT_LT(glm::length(markers->point(k)->position() - want), 1e-4f * glm::length(want - moon->node()->position()));
  }
  EXPECT_FALSE(drawn(1)) << "the camera stands on L1";

  // Zooming out leaves the point but keeps all five drawn.
  next([](Input& in) {
    in.mouseMove({640, 360});
    in.wheel(-10);
  });
  run(3);
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(drawn(k)) << "L" << k << " after zooming out";
  EXPECT_TRUE(shown("Lagrange Back"));

  // Back: the points go and the view is the one before the first press.
  click(find(std::string(kButton) + "/Lagrange Back"));
  run(2);
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);
  EXPECT_EQ(control->pointsShownFor(), nullptr);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(drawn(k)) << "L" << k << " after going back";
  EXPECT_FALSE(shown("Lagrange Back"));
  EXPECT_FLOAT_EQ(Globals.Scale, scale);
  EXPECT_FLOAT_EQ(cam->angle_az, azimuth);
  EXPECT_FLOAT_EQ(cam->angle_alt, altitude);

  // Another body takes the points away with it.
  click(find(std::string(kButton) + "/Lagrange Points"));
  run();
  cam->init(Universe::earth->node(), Constants::DefaultCameraDistance);
  run(2);
  EXPECT_EQ(control->pointsShownFor(), nullptr);
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(drawn(k)) << "L" << k << " after a new target";
}

}  // namespace
