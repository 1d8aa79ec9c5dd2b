// The space camera driven by scripted touches, mouse and keys, headless with a
// fixed time step.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraTestWorld.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/core/ScriptedEvents.h"
#include "universe/Constants.h"

namespace camtest {
namespace {

class SpaceCameraTest : public World {};

TEST_F(SpaceCameraTest, StartsOnTheEarthAtTwoAndAHalfRadii) {
  EXPECT_EQ(cam().targetComponent, Universe::earth);
  EXPECT_NEAR(cam().getDistaceFromTarget(), 2.5f * 6378100.0f, 2.5f * 6378100.0f * 1e-4f);
  // Floating origin: the target sits at the world origin, the camera 1.06 units away.
  EXPECT_LT(glm::length(Universe::earth->node()->position()), 1e-4f);
  EXPECT_NEAR(glm::length(cam().getCameraPosition()), Constants::DefaultCameraDistance, 1e-4f);
}

TEST_F(SpaceCameraTest, ShortTapSelectsTheBodyUnderIt) {
  aim("Earth", 2.0e9);
  SpaceObject* moon = body("Moon");
  const Vector2 p = screenOf(moon);
  ASSERT_GT(view().worldToScreenPoint(moon->node()->position()).z, 0.0f);
  tap(p + Vector2(3, -2));  // a few pixels off still picks the nearest body on screen
  EXPECT_EQ(cam().targetComponent, moon);
  EXPECT_TRUE(Globals.movingCamera);
}

TEST_F(SpaceCameraTest, ScriptedTapsAndDragsTakeTheSamePath) {
  aim("Earth", 2.0e9);
  const Vector2 moon = screenOf(body("Moon"));
  const int x = static_cast<int>(moon.x), y = 720 - static_cast<int>(moon.y);  // files count y from the top
  ScriptedEvents script = ScriptedEvents::parseText(
      "[{\"frame\": 30, \"type\": \"drag\", \"x\": 100, \"y\": 100, \"x2\": 300, \"y2\": 100, "
      "\"frames\": 20},"
      " {\"frame\": 0, \"type\": \"tap\", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}]",
      "script");
  Engine::get().preFrameHook = nullptr;
  script.install(Engine::get());
  frames(3);
  EXPECT_EQ(cam().targetComponent, body("Moon"));
  frames(27);  // the glide is over before the drag starts
  EXPECT_FALSE(Globals.movingCamera);
  const float az = cam().getAzimut();
  frames(30);
  EXPECT_EQ(cam().targetComponent, body("Moon"));  // the drag only turned the view
  EXPECT_NEAR(cam().getAzimut(), az - 0.95f, 1e-3f);
}

TEST_F(SpaceCameraTest, LongDragRotatesWithoutSelecting) {
  aim("Earth", 2.0e9);
  const Vector2 p = screenOf(body("Moon"));
  const float az = cam().getAzimut(), alt = cam().getAltitude();
  // Held for 0.3 s before moving 100 px right and 50 px up.
  mouseDrag(p, p + Vector2(100, 50), 18);
  EXPECT_EQ(cam().targetComponent, Universe::earth);
  EXPECT_FALSE(Globals.movingCamera);
  EXPECT_NEAR(cam().getAzimut(), az - 0.95f * 100 / 200, 1e-4f);
  EXPECT_NEAR(cam().getAltitude(), alt + 0.95f * 50 / 200, 1e-4f);
}

TEST_F(SpaceCameraTest, TouchMovesInTheFirstTenthsOfASecondAreNotAppliedSeparately) {
  aim("Earth", 2.0e9);
  const float az = cam().getAzimut();
  const Vector2 p(640, 360);
  next([p](Input& in) { in.touchBegin(0, p); });
  frames(1);
  next([p](Input& in) { in.touchMove(0, p + Vector2(40, 0)); });
  frames(1);
  EXPECT_FLOAT_EQ(cam().getAzimut(), az);  // too early to rotate
  frames(12);                                // 0.2 s since the press
  next([p](Input& in) { in.touchMove(0, p + Vector2(60, 0)); });
  frames(1);
  // The first rotation includes the whole movement since the press.
  EXPECT_NEAR(cam().getAzimut(), az - 0.95f * 60 / 200, 1e-4f);
  next([p](Input& in) { in.touchEnd(0, p + Vector2(60, 0)); });
  frames(1);
  EXPECT_EQ(cam().targetComponent, Universe::earth);
}

TEST_F(SpaceCameraTest, GlideEndsWithinFourTenthsAndCentresTheNewTarget) {
  aim("Earth", 2.0e9);
  SpaceObject* moon = body("Moon");
  tap(screenOf(moon));
  ASSERT_EQ(cam().targetComponent, moon);
  const double dateBefore = static_cast<double>(Globals.date.ticks);
  int frameCount = 0;
  while (Globals.movingCamera && frameCount < 100) {
    frames(1);
    ++frameCount;
  }
  EXPECT_LE(frameCount, 26);  // 0.4 s at 60 frames per second, and the arrival frame
  EXPECT_EQ(static_cast<double>(Globals.date.ticks), dateBefore);  // the clock stood still meanwhile
  frames(1);
  EXPECT_LT(glm::length(moon->node()->position()), 1e-3f);
  EXPECT_LT(glm::length(moon->node()->localPosition()), 1.0f);  // metres
}

TEST_F(SpaceCameraTest, SecondTapZoomsToTheClosestDistance) {
  aim("Earth", 1.0e9);
  tap(screenOf(Universe::earth));
  ASSERT_TRUE(cam().doubleClick);
  int frameCount = 0;
  while (Globals.movingCamera && frameCount < 200) {
    frames(1);
    ++frameCount;
  }
  EXPECT_LT(frameCount, 20);  // 60 fps: about 1.6 times closer per frame
  EXPECT_NEAR(cam().getDistaceFromTarget(), 2.5f * 6378100.0f, 2.5f * 6378100.0f * 1e-3f);
  EXPECT_FALSE(cam().doubleClick);
}

TEST_F(SpaceCameraTest, SecondTapZoomStopsAfterOnePointSixSeconds) {
  // At 10 frames per second the zoom is slow enough to run into the time limit.
  Engine::get().useFixedTimeStep(0.1f);
  frames(5);
  aim("Earth", 1.0e12);
  tap(screenOf(Universe::earth), 1);
  ASSERT_TRUE(cam().doubleClick);
  const int64_t pressed = Globals.timeClickTicks;
  while (Globals.movingCamera && Globals.newTime - pressed < 40000000) frames(1);
  EXPECT_FALSE(Globals.movingCamera);
  const double seconds = (Globals.newTime - pressed) * 1e-7;
  EXPECT_GT(seconds, 1.6);
  EXPECT_LT(seconds, 1.8);
  // The camera is put at the closest distance when the time is up.
  EXPECT_NEAR(cam().getDistaceFromTarget(), 2.5f * 6378100.0f, 2.5f * 6378100.0f * 1e-3f);
}

TEST_F(SpaceCameraTest, ZoomStopsAtTheLimits) {
  struct Case {
    bool galaxies;
    float farthest;
  };
  for (const Case c : {Case{true, 1.1e27f}, Case{false, 1.4191096e21f}}) {
    Globals.config_galaxies = c.galaxies;
    for (int i = 0; i < 40; ++i) cam().zoom(0.2f);
    frames(1);
    EXPECT_NEAR(cam().getDistaceFromTarget() / c.farthest, 1.0f, 1e-3f) << c.galaxies;
    for (int i = 0; i < 80; ++i) cam().zoom(5.0f);
    frames(1);
    EXPECT_NEAR(cam().getDistaceFromTarget(), 2.5f * 6378100.0f, 2.5f * 6378100.0f * 1e-3f) << c.galaxies;
  }
  EXPECT_LE(Globals.Scale, Constants::MaxScale);
}

TEST_F(SpaceCameraTest, WheelZoomsByTheNinthPowerOfTheStep) {
  aim("Earth", 1.0e9);
  const float before = cam().getDistaceFromTarget();
  next([](Input& in) { in.wheel(-5); });  // towards the user: out
  frames(1);
  EXPECT_NEAR(cam().getDistaceFromTarget() / before, std::pow(1.0f / 0.9f, 9.0f), 1e-3f);
  next([](Input& in) { in.wheel(40); });  // clamped to 10
  frames(1);
  EXPECT_NEAR(cam().getDistaceFromTarget() / before, std::pow(1.0f / 0.9f, 9.0f) / std::pow(1.2f, 9.0f), 1e-3f);
}

TEST_F(SpaceCameraTest, KeysSetSpeedsThatPersist) {
  aim("Earth", 1.0e10);
  key(Key::W);
  EXPECT_FLOAT_EQ(cam().Vzoom, SpaceCamera::ZOOM_KEY_STEP);
  float d0 = cam().getDistaceFromTarget();
  frames(1);
  const float once = d0 / cam().getDistaceFromTarget();
  key(Key::W);
  EXPECT_FLOAT_EQ(cam().Vzoom, 2 * SpaceCamera::ZOOM_KEY_STEP);
  d0 = cam().getDistaceFromTarget();
  frames(1);
  const float twice = d0 / cam().getDistaceFromTarget();
  // Per frame the distance is divided by (1 + Vzoom)^3: twice the speed, twice the zoom rate.
  EXPECT_NEAR(std::log(twice) / std::log(once), 2.0f, 1e-2f);
  key(Key::S);
  key(Key::S);
  EXPECT_FLOAT_EQ(cam().Vzoom, 0.0f);
  d0 = cam().getDistaceFromTarget();
  frames(3);
  EXPECT_FLOAT_EQ(cam().getDistaceFromTarget(), d0);

  const float az = cam().getAzimut();
  key(Key::D);
  frames(10);
  EXPECT_NEAR(cam().getAzimut() - az, 12 * SpaceCamera::AZIMUTH_KEY_STEP, 1e-5f);
}

TEST_F(SpaceCameraTest, AltitudeStopsShortOfThePolesAndAzimuthNeverWraps) {
  for (int i = 0; i < 10; ++i) cam().rotateCamera(-1.0f, 0);
  EXPECT_FLOAT_EQ(cam().getAltitude(), SpaceCamera::ALTITUDE_LIMIT);
  for (int i = 0; i < 10; ++i) cam().rotateCamera(1.0f, 0);
  EXPECT_FLOAT_EQ(cam().getAltitude(), -SpaceCamera::ALTITUDE_LIMIT);
  // The camera still looks at the target from just off the pole.
  EXPECT_GT(glm::dot(Universe::mainCamera->forward(), -glm::normalize(cam().getCameraPosition())), 0.9999f);
  const float az = cam().getAzimut();
  for (int i = 0; i < 10; ++i) cam().rotateCamera(0, -1.0f);
  EXPECT_NEAR(cam().getAzimut(), az + 9.5f, 1e-4f);  // beyond 2 pi, unwrapped
}

TEST_F(SpaceCameraTest, InputIsIgnoredWhileTheInterfaceOwnsIt) {
  struct Case {
    const char* name;
    bool* flag;
    bool value;
  };
  const Case cases[] = {{"slider dragged", &Globals.movingSlider, true},
                        {"button held", &Globals.pressingButton, true},
                        {"other screen", &Globals.mainScreenView, false}};
  for (const Case& c : cases) {
    aim("Earth", 2.0e9);
    const Vector2 moon = screenOf(body("Moon"));
    const float az = cam().getAzimut(), d = cam().getDistaceFromTarget();
    *c.flag = c.value;
    tap(moon);
    mouseDrag(moon, moon + Vector2(200, 0), 18);
    next([](Input& in) { in.wheel(5); });
    key(Key::W);
    EXPECT_EQ(cam().targetComponent, Universe::earth) << c.name;
    EXPECT_FLOAT_EQ(cam().getAzimut(), az) << c.name;
    EXPECT_FLOAT_EQ(cam().getDistaceFromTarget(), d) << c.name;
    EXPECT_FLOAT_EQ(cam().Vzoom, 0.0f) << c.name;
    *c.flag = !c.value;
  }
}

// A button holds pressingButton from its press until its release, and lets
// go in the event pass of the release frame, before the camera runs. A tap on
// the view a moment earlier (choosing a craft's target, say) must not turn
// that release into a second tap: it would pick the body under the button.
TEST_F(SpaceCameraTest, AButtonsReleaseShortlyAfterATapIsNoTap) {
  for (const bool touch : {false, true}) {
    aim("Earth", 2.0e9);
    const Vector2 moon = screenOf(body("Moon"));
    Globals.timeClickTicks = Globals.newTime;  // the view was pressed a moment ago
    next([=](Input& in) {
      Globals.pressingButton = true;  // as the button's onPress does
      if (touch) in.touchBegin(0, moon); else in.mousePress(moon);
    });
    frames(1);
    next([=](Input& in) {
      Globals.pressingButton = false;  // as its onRelease does
      if (touch) in.touchEnd(0, moon); else in.mouseRelease(moon);
    });
    frames(1);
    EXPECT_EQ(cam().targetComponent, Universe::earth) << (touch ? "touch" : "mouse");
    EXPECT_FALSE(Globals.movingCamera) << (touch ? "touch" : "mouse");
    // The next press on the view is the view's again.
    tap(moon);
    EXPECT_EQ(cam().targetComponent, body("Moon")) << (touch ? "touch" : "mouse");
  }
}

TEST_F(SpaceCameraTest, PressesThatBeginOnAPanelBelongToThePanel) {
  aim("Earth", 2.0e9);
  const Vector2 moon = screenOf(body("Moon"));
  // A plain panel (no button, so nothing sets pressingButton) over the Moon.
  Node* canvas = Engine::get().root()->addChild("Canvas");
  canvas->addComponent<Canvas>();
  Node* panel = canvas->addChild("Panel");
  auto* rect = panel->addComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = Vector2(0.0f);
  rect->pivot = Vector2(0.5f);
  rect->anchoredPosition = moon;
  rect->sizeDelta = Vector2(120.0f);
  panel->addComponent<Image>();
  frames(1);
  const float az = cam().getAzimut(), d = cam().getDistaceFromTarget();

  tap(moon);
  mouseDrag(moon, moon + Vector2(200, 0), 18);
  next([moon](Input& in) {
    in.mouseMove(moon);
    in.wheel(5);
  });
  frames(1);
  EXPECT_EQ(cam().targetComponent, Universe::earth);
  EXPECT_FLOAT_EQ(cam().getAzimut(), az);
  EXPECT_FLOAT_EQ(cam().getDistaceFromTarget(), d);

  // Away from the panel the same gestures reach the camera again.
  panel->setActive(false);
  tap(moon);
  EXPECT_EQ(cam().targetComponent, body("Moon"));
}

TEST_F(SpaceCameraTest, PinchZoomsByTheRatioOfSeparations) {
  aim("Earth", 1.0e9);
  const float before = cam().getDistaceFromTarget();
  next([](Input& in) {
    in.touchBegin(0, Vector2(600, 360));
    in.touchBegin(1, Vector2(680, 360));
  });
  frames(1);
  next([](Input& in) {
    in.touchMove(0, Vector2(560, 360));
    in.touchMove(1, Vector2(720, 360));
  });
  frames(1);
  EXPECT_NEAR(before / cam().getDistaceFromTarget(), 8.0f, 1e-2f);  // (160 / 80)^3
  Globals.cockpitMode = true;  // no pinch zoom from the cockpit
  const float scale = Globals.Scale;
  next([](Input& in) {
    in.touchMove(0, Vector2(500, 360));
    in.touchMove(1, Vector2(780, 360));
  });
  frames(1);
  EXPECT_FLOAT_EQ(Globals.Scale, scale);
  Globals.cockpitMode = false;
}

TEST_F(SpaceCameraTest, LagrangeViewSitsOnEachPoint) {
  aim("Earth", 1.0e10);
  for (LagrangePoint L : {LagrangePoint::L1, LagrangePoint::L2, LagrangePoint::L3, LagrangePoint::L4,
                          LagrangePoint::L5}) {
    Globals.selectedLagrangePoint = L;
    frames(1);
    const Vector3 offset = Universe::earth->getLagrangePoint(static_cast<int>(L));
    const Vector3 camera = cam().getCameraPosition() / Globals.Scale;  // metres from the Earth
    EXPECT_NEAR(glm::length(camera - offset) / glm::length(offset), 0.0f, 1e-3f) << static_cast<int>(L);
    EXPECT_GT(glm::dot(Universe::mainCamera->forward(), -glm::normalize(offset)), 0.9999f);
  }
  // Any drag leaves the Lagrange view.
  mouseDrag(Vector2(640, 360), Vector2(650, 360), 1);
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);
}

TEST_F(SpaceCameraTest, SecondTapOnALoneStarSystemGoesToItsStar) {
  SolarSystem& solar = Universe::solarSystems[0];
  // From inside 1000 AU the second tap on the system goes on to the Sun.
  cam().setNewTarget(solar.solarSystemObject);
  Globals.Scale = cam().getRawDistaceFromTarget() / 1e13f;
  cam().zoom(1);
  frames(1);
  cam().selectNewTarget(solar.solarSystemObject);
  EXPECT_EQ(cam().targetComponent, Universe::sun);
  EXPECT_TRUE(cam().doubleClick);
  // A system of two stars stays the target.
  SolarSystem& binary = Universe::solarSystems[1];
  Globals.movingCamera = false;
  cam().doubleClick = false;
  cam().setNewTarget(binary.solarSystemObject);
  frames(1);
  cam().selectNewTarget(binary.solarSystemObject);
  EXPECT_EQ(cam().target, binary.solarSystemObject);
}

}  // namespace
}  // namespace camtest
