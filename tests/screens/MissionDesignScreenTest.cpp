// The mission design screen driven by clicks on its real layout: entering it
// from the universe view, stepping destination, mission and craft, the
// summary and detail texts, the launch lock and the way back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/render/GeneratedImages.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/Text.h"
#include "screens/SpaceshipDesignDetails.h"
#include "screens/UniverseManager.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"

namespace {

constexpr const char* kDesign = "/Canvas/Spaceship Design Screen";
constexpr const char* kChoices = "/Canvas/Spaceship Design Screen/Design Choices";
constexpr const char* kTexts = "/Canvas/Spaceship Design Screen/Spaceship Design Manager/Spaceship Design Texts";

class MissionDesignScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SpaceshipDesign::reset();
    SpaceshipDesignScreen::reset();
    startMainScene();
    click(find("/Canvas/Main Menu Screen/Menu Button 0"));  // 进入宇宙
    run(2);
    click(find("/Canvas/Main Screen/Mission Design/Mission Design Button"));
    run(2);
  }
  void TearDown() override {
    SpaceshipDesign::reset();
    SpaceshipDesignScreen::reset();
    ScreenTest::TearDown();
  }

  void step(const std::string& caption) {
    click(find(std::string(kChoices) + "/" + caption + " Next"));
    run();
  }
};

TEST_F(MissionDesignScreenTest, OpensOnTheCameraBodyAsALaunchToOrbit) {
  EXPECT_TRUE(shown(kDesign));
  EXPECT_FALSE(shown("/Canvas/Main Screen"));
  EXPECT_FALSE(Globals.mainScreenView);
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignOrigin Holder"), "地球");
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignDestinationPlanet Holder"), "地球");
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignDestinationSatellite Holder"), "+");
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignSpacecraftType Holder"), "航天飞机");
  EXPECT_TRUE(shown(std::string(kChoices) + "/Mission Pictures/Launch To Orbit"));
  EXPECT_FALSE(shown(std::string(kChoices) + "/Mission Pictures/Transit To Orbit"));
  // Staying at the origin: the inclination is a choice, the details stop after the launch.
  EXPECT_TRUE(shown(std::string(kTexts) + "/Inclination"));
  EXPECT_EQ(text(std::string(kTexts) + "/Inclination").rfind("仰角:\n ", 0), 0u);
  const std::string left = SpaceshipDesignDetails::leftColumn();
  EXPECT_NE(left.find("升空:"), std::string::npos);
  EXPECT_NE(left.find("进入 地球 轨道"), std::string::npos);
  EXPECT_EQ(left.find("Capture orbit"), std::string::npos);
  EXPECT_NE(text(std::string(kTexts) + "/Launch Date").find("(现在)"), std::string::npos);
  EXPECT_FALSE(shown(std::string(kChoices) + "/Transfer Map/Map"));  // no transfer, no map
}

TEST_F(MissionDesignScreenTest, StepsToMarsLandingAndTheFalconHeavyFallsBackToOrbit) {
  step("目的行星");
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignDestinationPlanet Holder"), "火星");
  EXPECT_TRUE(shown(std::string(kChoices) + "/Mission Pictures/Transit To Orbit"));
  EXPECT_FALSE(shown(std::string(kTexts) + "/Inclination"));
  EXPECT_TRUE(shown(std::string(kTexts) + "/Altitude"));
  // Between two planets the launch-window map is drawn for the route.
  EXPECT_TRUE(shown(std::string(kChoices) + "/Transfer Map/Map"));
  const GeneratedImages::Picture* map = GeneratedImages::find(GeneratedImages::textureName("design-transfer-map"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 500);
  EXPECT_EQ(map->height, 150);

  step("任务目标");
  EXPECT_EQ(SpaceshipDesignScreen::mission, static_cast<int32_t>(MissionType::Landing));
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignMission Holder"), "着陆");
  EXPECT_TRUE(shown(std::string(kChoices) + "/Mission Pictures/Transit To Landing"));
  EXPECT_FALSE(shown(std::string(kTexts) + "/Altitude"));
  std::string left = SpaceshipDesignDetails::leftColumn();
  EXPECT_NE(left.find("地球 逃逸轨道"), std::string::npos);
  EXPECT_NE(left.find("通过 火星"), std::string::npos);
  EXPECT_NE(left.find("火星 Capture orbit:"), std::string::npos);
  EXPECT_NE(left.find("降落在 火星:"), std::string::npos);

  step("航天器");  // the Falcon Heavy cannot land
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignSpacecraftType Holder"), "重型猎鹰");
  EXPECT_EQ(text(std::string(kChoices) + "/SpaceshipDesignMission Holder"), "轨道");
  EXPECT_TRUE(shown(std::string(kChoices) + "/Spacecraft Pictures/Craft 1"));
  EXPECT_FALSE(shown(std::string(kChoices) + "/Spacecraft Pictures/Craft 0"));
  EXPECT_TRUE(shown(std::string(kTexts) + "/Altitude"));
  left = SpaceshipDesignDetails::leftColumn();
  EXPECT_EQ(left.find("降落在"), std::string::npos);
}

TEST_F(MissionDesignScreenTest, APlanThatCannotFlyLocksTheLaunchAndSaysWhy) {
  Button* launch = find(std::string(kDesign) + "/Spaceship Design Manager/Design Buttons/Launch/Launch Button")
                       ->getComponent<Button>();
  ASSERT_NE(launch, nullptr);
  run();
  EXPECT_FALSE(Globals.launchDisabled);
  EXPECT_TRUE(launch->interactable);

  SpaceshipDesignScreen::transitFuelMass = 2e9;  // beyond what any craft can carry
  run();
  EXPECT_TRUE(Globals.launchDisabled);
  EXPECT_FALSE(launch->interactable);
  EXPECT_NE(text(std::string(kTexts) + "/Travel Time").find("<color=red>所需燃料: "), std::string::npos);
}

TEST_F(MissionDesignScreenTest, LaunchingFliesThePlanAndTheSameSecondIsThenBusy) {
  step("目的行星");  // Mars
  const DateTime liftOff = SpaceshipDesignScreen::liftOffDate;
  const std::string launch = std::string(kDesign) + "/Spaceship Design Manager/Design Buttons/Launch/Launch Button";
  click(find(launch));
  run();
  ASSERT_NE(Universe::spaceshipList, nullptr);
  Spaceship* craft = nullptr;
  for (int i = 0; i < Universe::spaceshipList->nSpaceships; ++i) {
    Spaceship* s = Universe::spaceshipList->spaceship(i);
    if (s && s->spaceshipModelType != SpaceshipModelType::ArtificialSatellite) craft = s;
  }
  ASSERT_NE(craft, nullptr);
  EXPECT_EQ(craft->liftOffDate, liftOff);
  EXPECT_FALSE(shown(kDesign));
  EXPECT_TRUE(shown("/Canvas/Main Screen"));
  // The clock runs again in the universe view (it once stayed frozen there).
  EXPECT_TRUE(Globals.mainScreenView);

  // The same plan again: its lift-off second is taken.
  click(find("/Canvas/Main Screen/Mission Design/Mission Design Button"));
  run();
  ASSERT_TRUE(shown(kDesign));
  step("目的行星");
  run();
  // The clock ran a few frames meanwhile: the window is the same second.
  ASSERT_LT(std::llabs(SpaceshipDesignScreen::liftOffDate.ticks - liftOff.ticks), DateTime::TicksPerSecond);
  EXPECT_TRUE(Globals.launchDisabled);
  EXPECT_NE(text(std::string(kTexts) + "/Launch Date").find("(发射日期繁忙)</color>"), std::string::npos);
}

TEST_F(MissionDesignScreenTest, BackReturnsToTheUniverseView) {
  click(find(std::string(kDesign) + "/Spaceship Design Manager/Design Buttons/Back"));
  run();
  EXPECT_FALSE(shown(kDesign));
  EXPECT_TRUE(shown("/Canvas/Main Screen"));
  EXPECT_TRUE(Globals.mainScreenView);
}

}  // namespace

// A plan that waits for its window: a craft on the ground cannot be
// followed, so the camera stays on the launch body and goes to the craft as
// it lifts off; turned to another body meanwhile, it stays there.
TEST_F(MissionDesignScreenTest, TheCameraGoesToAWaitingCraftAsItLiftsOff) {
  step("目的行星");  // Mars, weeks or months away
  click(find(std::string(kDesign) + "/Spaceship Design Manager/Design Buttons/Launch/Launch Button"));
  run();
  SpaceCamera* cam = Universe::spaceCameraComponent;
  ASSERT_NE(cam, nullptr);
  Spaceship* craft = Universe::spaceshipList->spaceship(Universe::spaceshipList->nSpaceships - 1);
  ASSERT_NE(craft, nullptr);
  ASSERT_GT(craft->liftOffDate, Globals.date.addTicksClamped(3600 * DateTime::TicksPerSecond));
  EXPECT_EQ(cam->targetComponent, craft->originObject);
  run(3);
  EXPECT_EQ(cam->targetComponent, craft->originObject) << "waits on the launch body";

  Globals.date = craft->liftOffDate.addTicksClamped(DateTime::TicksPerSecond);
  run();
  EXPECT_EQ(cam->targetComponent, craft->spaceshipObject);
  EXPECT_LE(cam->getDistaceFromTarget(), 401.0f) << "close enough to see the stack";

  // Once more before lift-off, the user turning to Mars while it waits.
  Globals.date = craft->liftOffDate.addTicksClamped(-86400 * DateTime::TicksPerSecond);
  Universe::universeManager->followLaunchedCraft(craft);
  run();
  EXPECT_EQ(cam->targetComponent, craft->originObject);
  cam->setNewTarget(craft->destinationObject->node());
  run();
  Globals.date = craft->liftOffDate.addTicksClamped(DateTime::TicksPerSecond);
  run(2);
  EXPECT_EQ(cam->targetComponent, craft->destinationObject) << "the user's choice stays";
}

// The open list of destination star systems lies over the delta-v slider:
// the list is drawn above it (the slider is put away meanwhile) and a click
// on a row over the slider chooses the row instead of moving the slider.
TEST_F(MissionDesignScreenTest, TheOpenDropDownTakesAClickOverTheSlider) {
  auto* dropdown = find(kDesign)->getComponentInChildren<Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  InterfaceManager* im = InterfaceManager::instance;
  for (int i = 0; i < 3; ++i) step("目的行星");  // Saturn: a cruise, with the delta-v slider
  ASSERT_TRUE(im->deltaVSlider->horizontalLine->active);
  click(dropdown->node());
  ASSERT_TRUE(dropdown->isExpanded());
  run();
  EXPECT_FALSE(im->deltaVSlider->horizontalLine->active) << "no slider line across the list";
  const LogarithmicSlider& s = *im->deltaVSlider;
  int chosen = -1;
  Vector2 at(0.0f);
  for (size_t i = 0; i < dropdown->rows().size() && chosen < 0; ++i) {
    const Node* row = dropdown->rows()[i];
    const Rect r = row->getComponent<RectTransform>()->screenRect();
    const auto* toggle = row->getComponent<Toggle>();
    const float y = std::clamp(r.center().y, static_cast<float>(s.y - s.height + 1), static_cast<float>(s.y - 1));
    if (static_cast<int>(i) != dropdown->value() && (!toggle || toggle->interactable) && r.contains({r.center().x, y}) &&
        s.checkSlider(r.center().x, y)) {
      chosen = static_cast<int>(i);
      at = Vector2(r.center().x, y);
    }
  }
  ASSERT_GE(chosen, 0) << "a row of the list over the slider";
  next([at](Input& in) { in.mousePress(at); });
  run();
  EXPECT_FALSE(Globals.movingSlider);
  next([at](Input& in) { in.mouseRelease(at); });
  run(2);
  EXPECT_EQ(dropdown->value(), chosen);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_TRUE(im->deltaVSlider->horizontalLine->active) << "the slider is back once the list is closed";
}
