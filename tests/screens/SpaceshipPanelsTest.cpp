// The universe view's spacecraft panels on the program's real scene: a
// mission designed and launched through the design screen's own buttons, then
// its countdown, the busy lift-off second, the panel of the followed craft
// through every phase, its marker and the visibility button; and the
// free-flight block of the panel over a table of hand-made records.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <string>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipTrajectory.h"
#include "platform/render/Render.h"
#include "platform/widgets/Text.h"
#include "screens/BodySearch.h"
#include "screens/PanelText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RectTransform.h"
#include "screens/SelectedObjectInfo.h"
#include "screens/SpaceshipMarker.h"
#include "universe/Constants.h"
#include "universe/Enums.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseCamera.h"
#include "universe/Utils.h"

namespace {

constexpr const char* kMain = "/Canvas/Main Screen";
constexpr const char* kStatus = "/Canvas/Main Screen/Spaceships Status";
constexpr const char* kVisibility = "/Canvas/Main Screen/Spaceship Visibility";
constexpr const char* kDesign = "/Canvas/Spaceship Design Screen";
constexpr const char* kChoices = "/Canvas/Spaceship Design Screen/Design Choices";
constexpr const char* kTexts = "/Canvas/Spaceship Design Screen/Spaceship Design Manager/Spaceship Design Texts";
constexpr const char* kLaunch =
    "/Canvas/Spaceship Design Screen/Spaceship Design Manager/Design Buttons/Launch/Launch Button";

class SpaceshipPanelsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SpaceshipDesign::reset();
    SpaceshipDesignScreen::reset();
    startMainScene();
    click(find("/Canvas/Main Menu Screen/Menu Button 0"));  // 进入宇宙
    run(2);
  }
  void TearDown() override {
    SpaceshipDesign::reset();
    SpaceshipDesignScreen::reset();
    ScreenTest::TearDown();
  }
  static std::string info() { return text(std::string(kMain) + "/Selected Object Info"); }

  // Universe view -> 任务 -> next planet (Mars) -> landing -> 发射, back in the universe view.
  void openDesignForMars() {
    click(find(std::string(kMain) + "/Mission Design/Mission Design Button"));
    run(2);
    ASSERT_TRUE(shown(kDesign));
    click(find(std::string(kChoices) + "/目的行星 Next"));
    run();
    ASSERT_EQ(text(std::string(kChoices) + "/SpaceshipDesignDestinationPlanet Holder"), "火星");
    click(find(std::string(kChoices) + "/任务目标 Next"));
    run();
    ASSERT_EQ(SpaceshipDesignScreen::mission, static_cast<int32_t>(MissionType::Landing));
  }

  Spaceship* launchToMars() {
    openDesignForMars();
    const int before = Universe::spaceshipList->nSpaceships;
    click(find(kLaunch));
    run(2);
    EXPECT_TRUE(shown(kMain));
    EXPECT_EQ(Universe::spaceshipList->nSpaceships, before + 1);
    return Universe::spaceshipList->spaceship(Universe::spaceshipList->nSpaceships - 1);
  }

  // The camera on the craft (before its lift-off the camera stays on the origin).
  // `metres` away: the camera keeps its world distance and zooms by the world scale.
  void follow(Spaceship* s, double metres) {
    Globals.Scale = static_cast<float>(Constants::DefaultCameraDistance / metres);
    Universe::spaceCameraComponent->init(s->spaceshipObject->node(), Constants::DefaultCameraDistance);
    run(2);
  }
  static DateTime midway(DateTime a, DateTime b) { return DateTime(a.ticks + (b.ticks - a.ticks) / 2); }
};

TEST_F(SpaceshipPanelsTest, ALaunchedMissionCountsDownAndASecondLaunchOnItsSecondIsRefused) {
  ASSERT_NE(Universe::spaceshipList, nullptr);
  Spaceship* ship = launchToMars();
  ASSERT_NE(ship, nullptr);
  ASSERT_NE(ship->originObject, nullptr);
  ASSERT_NE(ship->destinationObject, nullptr);
  ASSERT_GT(ship->liftOffDate, Globals.date) << "Earth to Mars waits for its window";

  // The camera is still on the Earth: the countdown names the pending lift-off.
  run();
  const std::string line1 = text(std::string(kStatus) + "/Next Launch Line 1");
  EXPECT_EQ(line1.rfind("下次发射 ", 0), 0u) << line1;
  EXPECT_EQ(text(std::string(kStatus) + "/Next Launch Line 2"),
            "从 " + ship->originObject->node()->name + " 到 " + ship->destinationObject->node()->name);
  const int64_t left = ship->liftOffDate.ticks - Globals.date.ticks;
  EXPECT_GT(Globals.timeToNextLaunch, 0);
  EXPECT_LE(std::llabs(Globals.timeToNextLaunch - left), DateTime::TicksPerSecond)
      << "fast forward aims at the lift-off";
  EXPECT_EQ(text(std::string(kStatus) + "/Spaceship Date"), "");
  EXPECT_FALSE(shown(std::string(kStatus) + "/Spaceship Label"));
  // No button of the universe view covers the countdown (the free-flight
  // button once hid it, in the same column).
  std::vector<const Node*> buttons;
  std::function<void(const Node*)> collect = [&](const Node* n) {
    if (!n->activeInHierarchy()) return;
    if (n->getComponent<Button>()) buttons.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i));
  };
  collect(find(kMain));
  ASSERT_FALSE(buttons.empty());
  for (const char* line : {"/Next Launch Line 1", "/Next Launch Line 2"}) {
    const Rect r = find(std::string(kStatus) + line)->getComponent<RectTransform>()->screenRect();
    for (const Node* b : buttons) {
      const Rect o = r.intersect(b->getComponent<RectTransform>()->screenRect());
      EXPECT_FALSE(o.width > 0 && o.height > 0) << line << " under " << b->path();
    }
  }

  // The same plan again: its lift-off second is taken.
  openDesignForMars();
  run();
  const std::string date = text(std::string(kTexts) + "/Launch Date");
  EXPECT_EQ(date.rfind("<color=red>发射日期: ", 0), 0u) << date;
  EXPECT_NE(date.find("(发射日期繁忙)</color>"), std::string::npos) << date;
  EXPECT_TRUE(Globals.launchDisabled);
  const int n = Universe::spaceshipList->nSpaceships;
  click(find(kLaunch));
  run();
  EXPECT_EQ(Universe::spaceshipList->nSpaceships, n) << "a locked launch creates no craft";

  // Once it has lifted off, nothing is pending: the launch window of the camera's body is offered again.
  click(find(std::string(kDesign) + "/Spaceship Design Manager/Design Buttons/Back"));
  Globals.date = DateTime(ship->liftOffDate.ticks + 60 * DateTime::TicksPerSecond);
  Universe::spaceCameraComponent->init(Universe::earth->node(), Constants::DefaultCameraDistance);
  run(3);
  EXPECT_EQ(Globals.timeToNextLaunch, 0);
  const std::string window = text(std::string(kStatus) + "/Next Launch Line 1");
  EXPECT_TRUE(window.rfind("发射窗口 ", 0) == 0 || window.rfind("<color=green>发射窗口 ", 0) == 0) << window;
}

// The search offers a mission craft from its lift-off on: before, it is
// nowhere to be seen, and Return left the camera where it was.
TEST_F(SpaceshipPanelsTest, SearchFindsAMissionCraftOnceItLiftsOff) {
  Spaceship* ship = launchToMars();
  ASSERT_NE(ship, nullptr);
  ASSERT_GT(ship->liftOffDate, Globals.date);
  EXPECT_TRUE(BodySearch::find("spaceship").empty());
  Globals.date = DateTime(ship->liftOffDate.ticks + 10 * DateTime::TicksPerSecond);
  run(2);
  const std::vector<BodySearchResult> found = BodySearch::find("spaceship");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front().target, ship->spaceshipObject->node());
}

TEST_F(SpaceshipPanelsTest, TheFollowedCraftsPanelPassesThroughEveryPhase) {
  Spaceship* ship = launchToMars();
  ASSERT_NE(ship, nullptr);
  ASSERT_NE(ship->spaceshipObject, nullptr);
  Globals.date = midway(ship->liftOffDate, ship->launchDate);
  follow(ship, 2000.0);
  EXPECT_EQ(text(std::string(kMain) + "/Selected Object Name"), "宇宙飞船");
  EXPECT_TRUE(shown(std::string(kStatus) + "/Spaceship Label"));
  EXPECT_FALSE(text(std::string(kStatus) + "/Spaceship Date").empty());

  struct Phase {
    DateTime from, to;
    FlightPhase phase;
    const char* status;  // start of the status line
    const char* countdown;
  };
  const Phase phases[] = {
      {ship->liftOffDate, ship->launchDate, FlightPhase::LiftOff, "Taking off from ", "\n下一阶段 "},
      {ship->launchDate, ship->transitDate, FlightPhase::EnterOrbit, "", "\n下一阶段 "},
      {ship->transitDate, ship->captureDate, FlightPhase::Transit, "In transit to ", "\n下一阶段 "},
      {ship->captureDate, ship->landingDate, FlightPhase::Capture, "", "\n下一阶段 "},
      {ship->landingDate, ship->arrivalDate, FlightPhase::Landing, "Landing at ", "\n抵达 "},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(static_cast<int>(p.phase));
    ASSERT_LT(p.from, p.to);
    Globals.timeScale = 1;
    Globals.date = midway(p.from, p.to);
    run(2);
    ASSERT_EQ(ship->flightPhase, p.phase);
    const std::string s = info();
    const std::string status = Utils::getSpaceshipStatus(ship);
    EXPECT_EQ(status.rfind(p.status, 0), 0u) << status;
    EXPECT_EQ(s.rfind("距离: ", 0), 0u) << s;
    EXPECT_NE(s.find("\n" + status + p.countdown), std::string::npos) << s;
    const SpaceObject* B = ship->currentTrajectory ? ship->currentTrajectory->parentObject : nullptr;
    ASSERT_NE(B, nullptr);
    if (p.phase == FlightPhase::Transit) {
      EXPECT_NE(s.find("\n距离 " + B->node()->name + ": "), std::string::npos) << s;
    }
    EXPECT_EQ(s.find("<no text"), std::string::npos);
  }
  // A transfer between two bodies always has engines to stop or start.
  Globals.date = DateTime(ship->transitDate.ticks + 10 * DateTime::TicksPerSecond);
  run(2);
  EXPECT_NE(info().find("\n停止发动机 "), std::string::npos) << info();
}

// Every craft that flies can be found from afar: the six satellites, a
// mission craft and a free-flying craft of every type carry a marker, and it
// shows with the camera following them from a thousand radii.
TEST_F(SpaceshipPanelsTest, EverySatelliteAndEveryFlyingCraftHasAMarker) {
  SpaceshipList* fleet = Universe::spaceshipList;
  ASSERT_NE(fleet, nullptr);
  Globals.config_satellites = true;
  fleet->launchArtificialSatellites();
  using T = SpaceshipModelType;
  for (T type : {T::STS, T::FalconHeavy, T::NuclearFerry, T::LewisIonRocket, T::ProjectOrion, T::ProjectDaedalus,
                 T::AntimatterRocket, T::BussardRamjet}) {
    Universe::spaceCameraComponent->init(Universe::earth->node(), Constants::DefaultCameraDistance);
    run();
    fleet->launchFreeFlightSpaceship(type);
  }
  Universe::spaceCameraComponent->init(Universe::earth->node(), Constants::DefaultCameraDistance);
  run();
  Spaceship* mission = launchToMars();
  ASSERT_NE(mission, nullptr);
  Globals.date = midway(mission->transitDate, mission->captureDate);
  run(2);

  int satellites = 0, seen = 0;
  for (int i = 0; i < fleet->nSpaceships; ++i) {
    Spaceship* s = fleet->spaceship(i);
    ASSERT_TRUE(s && s->spaceshipObject) << i;
    const bool satellite = s->spaceshipModelType == T::ArtificialSatellite;
    satellites += satellite;
    Node* root = s->spaceshipObject->node();
    const std::string name = root->name;
    SpaceshipMarker* marker = nullptr;
    for (int c = 0; c < root->childCount() && !marker; ++c) marker = root->child(c)->getComponent<SpaceshipMarker>();
    ASSERT_NE(marker, nullptr) << name;
    auto* sprite = marker->node()->getComponent<Sprite>();
    ASSERT_NE(sprite, nullptr) << name;
    if (!s->spaceshipFlying || !root->activeInHierarchy()) continue;  // a satellite outside its years
    follow(s, 1000.0 * s->spaceshipObject->radius);
    EXPECT_TRUE(sprite->enabled()) << name;
    EXPECT_TRUE(marker->node()->activeInHierarchy()) << name;
    ++seen;
  }
  EXPECT_EQ(satellites, 6);
  EXPECT_GE(seen, 9 + 3) << "the free-flying craft, the mission and the satellites flying in 2030";
}

TEST_F(SpaceshipPanelsTest, MarkersShowFromAfarAndVisibilityCyclesThroughTheCockpit) {
  Spaceship* ship = launchToMars();
  ASSERT_NE(ship, nullptr);
  Globals.date = midway(ship->transitDate, ship->captureDate);
  run(2);
  Node* root = ship->spaceshipObject->node();
  auto* marker = root->child(0)->getComponent<SpaceshipMarker>();
  auto* sprite = root->child(0)->getComponent<Sprite>();
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(sprite, nullptr);
  const double r = ship->spaceshipObject->radius;
  ASSERT_GT(r, 0);
  // The camera on the Earth, far more than 200 craft radii away: the marker is on.
  EXPECT_TRUE(sprite->enabled());
  struct Case {
    double distance;
    bool shown;
  } cases[] = {{100 * r, false}, {199 * r, false}, {201 * r, true}, {1e12, true}, {9.4e18, true}, {9.5e18, false}};
  for (const Case& c : cases) EXPECT_EQ(marker->shouldShow(c.distance), c.shown) << c.distance;
  Globals.cinematicModeStatus = CinematicModeStatus::Full;
  EXPECT_FALSE(marker->shouldShow(1e9)) << "full cinematic mode shows no markers";
  Globals.cinematicModeStatus = CinematicModeStatus::Inactive;

  // Close to the craft the marker gives way to the model; it keeps its size on screen from afar.
  follow(ship, 50 * r);
  EXPECT_NEAR(Universe::spaceCameraComponent->getDistaceFromTarget(), 50 * r, 5 * r);
  EXPECT_FALSE(sprite->enabled());
  follow(ship, 5000 * r);
  EXPECT_TRUE(sprite->enabled());
  const float s1 = root->child(0)->localScale().x;
  follow(ship, 50000 * r);
  EXPECT_NEAR(root->child(0)->localScale().x / s1, 10.0f, 0.5f);

  // Visible -> cockpit -> hidden -> visible.
  const std::string cockpit = std::string(kVisibility) + "/Spaceship Cockpit";
  const std::string hide = std::string(kVisibility) + "/Hide Spaceship";
  const std::string show = std::string(kVisibility) + "/Show Spaceship";
  ASSERT_NE(ship->spaceshipModelType, SpaceshipModelType::FalconHeavy);
  EXPECT_TRUE(shown(cockpit));
  EXPECT_FALSE(shown(hide));
  EXPECT_FALSE(shown(show));
  click(find(cockpit));
  run();
  EXPECT_TRUE(Globals.hideSpaceships);
  EXPECT_TRUE(Globals.cockpitMode);
  EXPECT_TRUE(shown(hide));
  EXPECT_FALSE(shown(cockpit));
  click(find(hide));
  run();
  EXPECT_TRUE(Globals.hideSpaceships);
  EXPECT_FALSE(Globals.cockpitMode);
  EXPECT_TRUE(shown(show));
  click(find(show));
  run();
  EXPECT_FALSE(Globals.hideSpaceships);
  EXPECT_TRUE(shown(cockpit));

  // The Falcon Heavy has no cockpit: visible -> hidden -> visible.
  const SpaceshipModelType type = ship->spaceshipModelType;
  ship->spaceshipModelType = SpaceshipModelType::FalconHeavy;
  run();
  EXPECT_TRUE(shown(hide));
  EXPECT_FALSE(shown(cockpit));
  click(find(hide));
  run();
  EXPECT_TRUE(Globals.hideSpaceships);
  EXPECT_FALSE(Globals.cockpitMode);
  EXPECT_TRUE(shown(show));
  click(find(show));
  run();
  EXPECT_FALSE(Globals.hideSpaceships);
  ship->spaceshipModelType = type;

  // Back on a planet: no visibility control, models shown again.
  Globals.hideSpaceships = true;
  Universe::spaceCameraComponent->init(Universe::earth->node(), 2e7f);
  run(2);
  EXPECT_FALSE(shown(cockpit) || shown(hide) || shown(show));
  EXPECT_FALSE(Globals.hideSpaceships);
}

// A free-flying record about a body, built by hand: the panel reads only its fields.
struct FreeFlyer {
  Spaceship record;
  Node* node;
  SpaceObject* object;
  FreeFlyer(SpaceObject* parent, Vector3 position) {
    node = Engine::get().root()->addChild("Spaceship");
    object = node->addComponent<SpaceObject>();
    object->objectType = spaceObjectType::SPACESHIP;
    object->parentSpaceObject = parent;
    object->spaceshipObject = &record;
    record.spaceshipObject = object;
    record.freeFlightMode = true;
    record.positionFromParent = position;
    record.distanceFromParent = glm::length(position);
    record.semiLatusRectum = glm::length(position);
    record.escapeVelocity = 11000;
  }
  ~FreeFlyer() { object->spaceshipObject = nullptr; }
  std::string panel() const { return SelectedObjectInfo::describe(object, 1000, 17); }
};

TEST_F(SpaceshipPanelsTest, FreeFlightBlockReadsFuelOrbitAndSpeeds) {
  SpaceObject* earth = Universe::earth;
  ASSERT_NE(earth, nullptr);
  const float R = earth->radius;
  FreeFlyer f(earth, Vector3(R + 400e3f, 0, 0));
  f.record.MaxDeltaV = 10000;

  struct Fuel {
    double used;
    SpaceshipModelType type;
    const char* expect;
  } fuel[] = {
      {1000, SpaceshipModelType::STS, "<color=green> (10.00 %)</color>"},
      {7000, SpaceshipModelType::STS, "<color=yellow> (70.00 %)</color>"},
      {9500, SpaceshipModelType::STS, "<color=red> (95.00 %)</color>"},
      {10000, SpaceshipModelType::STS, "\n<color=red>燃料不足</color>"},
      {20000, SpaceshipModelType::BussardRamjet, "\n速度增量: "},
  };
  for (const Fuel& c : fuel) {
    f.record.usedDeltaV = c.used;
    f.record.spaceshipModelType = c.type;
    const std::string s = f.panel();
    EXPECT_NE(s.find(c.expect), std::string::npos) << c.used << "\n" << s;
    if (c.type == SpaceshipModelType::BussardRamjet) {
      EXPECT_EQ(s.find('%'), std::string::npos) << "the ramjet never runs dry";
      EXPECT_EQ(s.find("燃料不足"), std::string::npos);
    }
  }
  f.record.spaceshipModelType = SpaceshipModelType::STS;
  f.record.usedDeltaV = 0;

  // A circular orbit 400 km up: both apsides green, the craft is at both.
  f.record.Vx = 3;
  f.record.Vy = 4;
  f.record.vMag = 5;
  std::string s = f.panel();
  EXPECT_NE(s.find("\n绕轨道运行 "), std::string::npos) << s;
  EXPECT_NE(s.find(": " + Utils::distanceToString(400e3)), std::string::npos) << s;
  EXPECT_NE(s.find("\n  逃逸速度: " + Utils::speedToString(11000)), std::string::npos);
  EXPECT_NE(s.find("\n  圆周速度: " + Utils::speedToString(11000 / std::sqrt(2.0))), std::string::npos);
  EXPECT_NE(s.find("\n  <color=green>近地点: "), std::string::npos) << s;
  EXPECT_NE(s.find("\n  <color=green>远地点: "), std::string::npos) << s;
  EXPECT_NE(s.find("\n  |V| = " + Utils::speedToString(5) + "\n  Vr = " + Utils::speedToString(3) +
                   "\n  Vt = " + Utils::speedToString(4)),
            std::string::npos)
      << s;
  // Straight out at 0.9 c: no speed across, though |V| is kept in single precision.
  f.record.Vx = 0.9 * Constants::c;
  f.record.Vy = 0;
  f.record.vMag = static_cast<float>(f.record.Vx);
  s = f.panel();
  EXPECT_NE(s.find("\n  Vt = " + Utils::speedToString(0)), std::string::npos) << s;
  f.record.Vx = 3;
  f.record.Vy = 4;
  f.record.vMag = 5;

  // Between the apsides of an eccentric orbit (periapsis R up, apoapsis 5 R up), the next apsis timed.
  {
    FreeFlyer g(earth, Vector3(2.5f * R, 0, 0));
    g.object->eccentricity = 0.5;
    g.record.semiLatusRectum = 3.0 * R;
    g.record.inStableTrajectory = true;
    g.record.periapsisDate = DateTime(Globals.date.ticks + 900 * DateTime::TicksPerSecond);
    g.record.apoapsisDate = DateTime(Globals.date.ticks + 100 * DateTime::TicksPerSecond);
    s = g.panel();
    EXPECT_NE(s.find("\n  近地点: " + Utils::distanceToString(R)), std::string::npos) << s;
    EXPECT_NE(s.find("\n  远地点: " + Utils::distanceToString(5.0 * R)), std::string::npos) << s;
    EXPECT_NE(s.find("\n  到达远地点时间:\n     " + Utils::timeToString(100)), std::string::npos) << s;
    g.record.inStableTrajectory = false;
    EXPECT_NE(g.panel().find(Utils::distanceToString(5.0 * R) + "\n\n\n  |V| = "), std::string::npos)
        << "an unstable path keeps the timing's two lines blank";
  }

  // Periapsis under the ground, and a path that does not close.
  f.record.semiLatusRectum = R;
  EXPECT_NE(f.panel().find("\n  <color=red>近地点: 碰撞</color>"), std::string::npos);
  f.object->eccentricity = 1.2;
  s = f.panel();
  EXPECT_EQ(s.find("近地点"), std::string::npos) << s;
  EXPECT_EQ(s.find("远地点"), std::string::npos) << s;
}

TEST_F(SpaceshipPanelsTest, FreeFlightBeyondAThousandAstronomicalUnitsIsInterstellar) {
  SpaceObject* system = Universe::earth;
  while (system && system->objectType != spaceObjectType::STAR_SYSTEM) system = system->parentSpaceObject;
  ASSERT_NE(system, nullptr);
  FreeFlyer f(system, Vector3(2e14f, 0, 0));
  std::string s = f.panel();
  EXPECT_NE(s.find("\n在星际空间"), std::string::npos) << s;
  EXPECT_NE(s.find("\n\n\n\n\n  |V| = "), std::string::npos) << "padded to keep the block's height\n" << s;
  EXPECT_EQ(s.find("逃逸速度"), std::string::npos);

  Globals.lorentzFactor = 2.0;
  Globals.lengthContraction = 0.5f;
  Globals.spaceshipDirection = Vector3(1, 0, 0);
  s = f.panel();
  EXPECT_NE(s.find("\n  时间膨胀: 100.00 %\n  长度收缩: 50.00 %\n\n\n  |V| = "), std::string::npos) << s;
  EXPECT_NE(s.find(": " + Utils::distanceToString(1e14)), std::string::npos) << "contracted along the flight\n" << s;
  Globals.lorentzFactor = 1.0;
  Globals.lengthContraction = 0;

  // Within 1000 au the ship orbits the system.
  FreeFlyer near(system, Vector3(1e13f, 0, 0));
  EXPECT_NE(near.panel().find("\n绕轨道运行 "), std::string::npos);
}

TEST_F(SpaceshipPanelsTest, FreeFlightStatusNamesTheTargetAndItsDistances) {
  SpaceObject* earth = Universe::earth;
  FreeFlyer f(earth, Vector3(earth->radius + 400e3f, 0, 0));
  Universe::spaceCameraComponent->init(f.node, Constants::DefaultCameraDistance);
  const std::string line1 = std::string(kStatus) + "/Next Launch Line 1";
  const std::string line2 = std::string(kStatus) + "/Next Launch Line 2";
  const std::string closest = std::string(kStatus) + "/Min Distance";

  f.record.destinationObject = earth;  // its own parent body
  run();
  EXPECT_EQ(text(line1), "<color=green>目标: 地球</color>");
  EXPECT_EQ(text(line2), "");
  EXPECT_EQ(text(closest), "");
  EXPECT_TRUE(shown(std::string(kStatus) + "/Spaceship Label"));

  f.record.destinationObject = Universe::sun;
  f.record.distanceFromTarget = 1.5e11f;
  run();
  EXPECT_EQ(text(line1), "<color=yellow>目标: " + PanelText::labelText(Universe::sun) + "</color>");
  EXPECT_EQ(text(line2), "<color=yellow>距离: " + Utils::distanceToString(1.5e11) + "</color>");
  EXPECT_EQ(text(closest), "") << "no apsis predicted yet";
  f.record.distanceAtPeriapsis = 1.4e11f;
  f.record.distanceAtApoapsis = 1.6e11f;
  run();
  EXPECT_EQ(text(closest), "在近地点的距离:\n   " + Utils::distanceToString(1.4e11f));
  f.record.distanceAtApoapsis = 1.3e11f;
  run();
  EXPECT_EQ(text(closest), "在远地点的距离:\n   " + Utils::distanceToString(1.3e11f));

  // Picking a target: the status asks for it and the panel stays empty meanwhile.
  Globals.selectSpaceshipTarget = true;
  run();
  EXPECT_EQ(text(line1), "<color=red>选择目标</color>");
  EXPECT_EQ(text(closest), "");
  EXPECT_EQ(info(), "");
  Globals.selectSpaceshipTarget = false;
  Universe::spaceCameraComponent->init(earth->node(), Constants::DefaultCameraDistance);
  run();
}

TEST_F(SpaceshipPanelsTest, AnInterstellarLegShowsBothEndsItsSpeedAndTheRelativisticLines) {
  SpaceObject* earth = Universe::earth;
  SpaceObject* sun = Universe::sun;
  FreeFlyer f(earth, Vector3(0.0f));
  Spaceship& s = f.record;
  s.freeFlightMode = false;
  s.originObject = earth;
  s.destinationObject = sun;
  s.transitTrajectory = std::make_unique<SpaceshipTrajectory>();
  SpaceshipTrajectory& leg = *s.transitTrajectory;
  leg.eccentricity = 1.0;  // a straight leg
  leg.parentObject = earth;
  leg.Vr = 1.5e8;
  leg.destinationName = "Sun";
  leg.startDate = Globals.date;
  leg.endDate = DateTime(Globals.date.ticks + 1000 * DateTime::TicksPerSecond);
  leg.startAccelerationV2 = leg.endDate;
  s.currentTrajectory = &leg;
  s.flightPhase = FlightPhase::Transit;
  constexpr int64_t tps = DateTime::TicksPerSecond;
  s.starshipElapsedTime = 100 * tps;
  s.starshipAccelerationTime = 400 * tps;
  s.starshipTravelTime = 1100 * tps;
  Globals.lorentzFactor = 1.25;
  Globals.lengthContraction = 0.2f;
  const std::string p = f.panel();
  Globals.lorentzFactor = 1.0;
  Globals.lengthContraction = 0;
  EXPECT_NE(p.find("\n下一阶段 " + Utils::timeToString(1000) + "\n停止发动机 " + Utils::timeToString(300)),
            std::string::npos)
      << "times on board of the leg\n" << p;
  EXPECT_NE(p.find("\n距离 " + earth->node()->name + ": "), std::string::npos) << p;
  EXPECT_NE(p.find("\n距离 " + sun->node()->name + ": "), std::string::npos) << p;
  EXPECT_NE(p.find("\nV = " + Utils::speedToString(1.5e8) + "\n 时间膨胀: 25.00 %\n 长度收缩: 20.00 %"),
            std::string::npos)
      << p;
  s.currentTrajectory = nullptr;
  EXPECT_EQ(f.panel(), "距离: " + Utils::distanceToString(1000)) << "no segment, the distance line alone";
}

}  // namespace
