// Going to a body by name: what the search finds for Chinese and English
// names and their beginnings, the field of the universe view driven by keys
// and typed text, H for the Earth, and the scripted session
// docs/events/search-saturn-home.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "missions/SpaceshipList.h"
#include "platform/core/ScriptedEvents.h"
#include "screens/BodySearch.h"
#include "screens/BodySearchPanel.h"
#include "spacecraft/SpaceshipManager.h"
#include "universe/SpaceObject.h"

namespace {
class BodySearchTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    startMainScene();
    click(find("/Canvas/Main Menu Screen/Menu Button 0"));  // 进入宇宙
    run(2);
  }
  static Node* cameraTarget() { return Universe::spaceCameraComponent->target; }
  static std::string targetName() { return cameraTarget() ? cameraTarget()->name : "<none>"; }
  void typeText(const std::string& s) {
    next([s](Input& in) { in.typeText(s); });
    run();
  }
  // Runs until the camera has settled on its target (at most `frames`).
  void settle(int frames = 200) {
    for (int i = 0; i < frames && (Globals.movingCamera || Universe::spaceCameraComponent->turning()); ++i) run();
  }
};

// Degrees between the direction from the camera's target to the camera and
// the direction from the target to its star: under 90 the lit side faces
// the camera.
double angleFromStarDeg() {
  const SpaceCamera* cam = Universe::spaceCameraComponent;
  const SpaceObject* body = cam->targetComponent;
  const SpaceObject* star = Universe::getObject(body->solarSystemIndex(), body->starIndex(), -1, -1);
  const glm::dvec3 toCamera = glm::dvec3(cam->getCameraPosition()) - glm::dvec3(cam->target->position());
  const glm::dvec3 toStar = glm::dvec3(star->node()->position()) - glm::dvec3(cam->target->position());
  const double c = glm::dot(glm::normalize(toCamera), glm::normalize(toStar));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 57.29577951308232;
}
}  // namespace

TEST_F(BodySearchTest, NamesAndTheirBeginningsFindTheirBodies) {
  Globals.config_satellites = true;  // as 人造卫星 显示 applied in the settings
  Universe::spaceshipList->launchArtificialSatellites();
  Universe::spaceshipManager->launchFreeFlightShuttle();
  run();
  struct Case {
    const char* query;
    const char* first;  // node name of the best match; "" for nothing found
  } cases[] = {
      {"土星", "Saturn"},   {"土", "Saturn"},      {"Saturn", "Saturn"}, {"sat", "Saturn"},
      {"SATURN ", "Saturn"}, {"地球", "Earth"},    {"月", "Moon"},       {"木卫一", "Io"},
      {"titan", "Titan"},   {"Proxima", "Proxima Centauri"},             {"比邻", "Proxima Centauri"},
      {"Centauri", "Alpha Centauri"},              {"天狼", "Sirius"},   {"太阳", "Sun"},
      {"国际空间站", "ISS"}, {"iss", "ISS"},       {"hubble", "Hubble"}, {"航天飞机", "Spaceship"},
      {"spaceship", "Spaceship"},                  {"xyzzy", ""},        {"  ", ""},
  };
  for (const Case& c : cases) {
    const std::vector<BodySearchResult> r = BodySearch::find(c.query);
    if (!*c.first) {
      EXPECT_TRUE(r.empty()) << "\"" << c.query << "\" found " << r.front().title;
      continue;
    }
    if (r.empty()) {
      ADD_FAILURE() << "\"" << c.query << "\" found nothing";
      continue;
    }
    EXPECT_EQ(r.front().target->name, c.first) << "\"" << c.query << "\" first found " << r.front().title;
  }
  // A prefix lists every body it begins: Saturn's moons follow the planet.
  const auto tu = BodySearch::find("土");
  ASSERT_GE(tu.size(), 3u);
  EXPECT_EQ(tu[0].title, "土星");
  EXPECT_EQ(tu[1].title.rfind("土卫", 0), 0u);
  EXPECT_LE(BodySearch::find("s").size(), 8u) << "at most a screenful";
}

// Satellites that are not drawn are not offered: switched off in the settings
// after they flew (the search went to an empty point 25 m away), or out of
// their years (Sputnik 1 after January 1958).
TEST_F(BodySearchTest, SatellitesNotDrawnAreNotFound) {
  Globals.config_satellites = true;
  Universe::spaceshipList->launchArtificialSatellites();
  run();
  ASSERT_FALSE(BodySearch::find("iss").empty());
  EXPECT_TRUE(BodySearch::find("Sputnik").empty()) << "flew 1957-10-04 .. 1958-01-04 only";
  Globals.config_satellites = false;  // 人造卫星 隐藏 applied
  run();
  EXPECT_TRUE(BodySearch::find("iss").empty());
  EXPECT_TRUE(BodySearch::find("人造卫星").empty());
  EXPECT_EQ(BodySearch::find("地球").front().target->name, "Earth") << "bodies are still found";
}

TEST_F(BodySearchTest, TheFieldTakesTheKeysAndFliesToTheChosenBody) {
  BodySearchPanel* panel = BodySearchPanel::instance;
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->isOpen());
  pressKey(Key::Slash);
  ASSERT_TRUE(panel->isOpen());
  // Letters typed are the field's: the camera's A key does not turn it.
  const float vaz = Universe::spaceCameraComponent->Vaz;
  next([](Input& in) {
    in.keyPress(Key::A);
    in.typeText("s");
  });
  run();
  next([](Input& in) { in.keyRelease(Key::A); });
  run();
  EXPECT_EQ(Universe::spaceCameraComponent->Vaz, vaz);
  typeText("aturx");
  EXPECT_EQ(panel->query, "saturx");
  EXPECT_TRUE(panel->results.empty());
  EXPECT_TRUE(shown("/Canvas/Main Screen/Search/Panel/Nothing Found"));
  pressKey(Key::Backspace);
  EXPECT_EQ(panel->query, "satur");
  ASSERT_FALSE(panel->results.empty());
  EXPECT_EQ(panel->results[0].title, "土星");
  pressKey(Key::Return);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(targetName(), "Saturn");
  settle();
  EXPECT_FALSE(Globals.movingCamera);
  const SpaceObject* saturn = Universe::spaceCameraComponent->targetComponent;
  EXPECT_NEAR(Universe::spaceCameraComponent->getDistaceFromTarget(), 2.5 * saturn->radius, 0.01 * saturn->radius)
      << "zoomed in as after a second tap";
  EXPECT_LT(angleFromStarDeg(), 90.0) << "Saturn is reached on its lit side";

  // Escape closes the field and leaves the universe view where it is.
  pressKey(Key::Slash);
  ASSERT_TRUE(panel->isOpen());
  pressKey(Key::Escape);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_TRUE(Globals.mainScreenView) << "Escape closed the field, not the universe view";
  EXPECT_FALSE(input().textEntry());

  // The button by the bottom row opens it too, and a click on a row goes there.
  click(find("/Canvas/Main Screen/Search Button/Search Button"));
  ASSERT_TRUE(panel->isOpen());
  typeText("Jup");
  click(find("/Canvas/Main Screen/Search/Panel/Results/Result 0"));
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(targetName(), "Jupiter");
}

TEST_F(BodySearchTest, HomeReturnsToTheEarthFromAnywhereFreeFlightIncluded) {
  BodySearch::goTo(nullptr);  // nothing to go to: nothing happens
  BodySearch::goTo(Universe::getObject(0, 0, 5, -1)->node());
  settle();
  pressKey(Key::H);
  settle();
  EXPECT_EQ(targetName(), "Earth");
  EXPECT_LT(angleFromStarDeg(), 90.0) << "H shows the Earth's lit side";
  // From the Moon's L1, looking at the Moon's far side and away from the Sun:
  // H turns round to the Earth's day side without a jump in the angles.
  BodySearch::goTo(Universe::getObject(0, 0, 2, 0)->node());
  settle();
  Globals.selectedLagrangePoint = LagrangePoint::L1;
  run(5);
  Globals.selectedLagrangePoint = LagrangePoint::None;
  pressKey(Key::H);
  float alt = Universe::spaceCameraComponent->getAltitude(), az = Universe::spaceCameraComponent->getAzimut();
  for (int i = 0; i < 200 && (Globals.movingCamera || Universe::spaceCameraComponent->turning()); ++i) {
    run();
    const float a = Universe::spaceCameraComponent->getAltitude(), z = Universe::spaceCameraComponent->getAzimut();
    EXPECT_LT(std::fabs(a - alt) + std::fabs(std::remainder(z - az, 6.2831853f)), 0.5f) << "frame " << i;
    alt = a;
    az = z;
  }
  EXPECT_EQ(targetName(), "Earth");
  EXPECT_LT(angleFromStarDeg(), 90.0) << "H from the Moon's L1 shows the Earth's lit side";
  Universe::spaceshipManager->launchFreeFlightShuttle();
  run(30);
  ASSERT_EQ(cameraTarget()->getComponent<SpaceObject>()->objectType, spaceObjectType::SPACESHIP);
  pressKey(Key::H);
  settle();
  EXPECT_EQ(targetName(), "Earth");
}

// The scripted session of the README: enter the universe, search "土星", go
// there, press H and be back at the Earth.
TEST_F(ScreenTest, SearchSaturnAndComeHomeAsScripted) {
  Engine::get().loadScene(1);
  ScriptedEvents::parseFile(std::string(COSMO_SOURCE_DIR) + "/docs/events/search-saturn-home.json")
      .install(Engine::get());
  int atSaturn = -1, atEarth = -1;
  for (int f = 0; f < 420; ++f) {
    run();
    // Just before H, and at the end: each body is seen from its lit side.
    if (f == 299) {
      EXPECT_LT(angleFromStarDeg(), 90.0) << "at Saturn";
    }
    if (f == 419) {
      EXPECT_LT(angleFromStarDeg(), 90.0) << "at the Earth";
    }
    SpaceCamera* cam = Universe::spaceCameraComponent;
    if (!cam || !cam->target || Globals.movingCamera) continue;
    if (atSaturn < 0 && cam->target->name == "Saturn") atSaturn = f;
    if (atSaturn >= 0 && atEarth < 0 && f >= 300 && cam->target->name == "Earth") atEarth = f;
  }
  ASSERT_GE(atSaturn, 106) << "Saturn was reached";
  EXPECT_LT(atSaturn, 106 + 120) << "within two seconds of Return";
  ASSERT_GE(atEarth, 300) << "the Earth was reached again";
  EXPECT_LT(atEarth, 300 + 120) << "within two seconds of H";
  std::printf("at Saturn %d frames after Return, at the Earth %d frames after H\n", atSaturn - 106, atEarth - 300);
}
