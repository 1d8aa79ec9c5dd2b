// The scripted mission of docs/events/mars-mission.json, replayed on the
// program's own scenes headless, exactly as `render --events` plays it: from
// the loading screen into the universe view, "任务", Mars and the nuclear
// ferry stepped on the design screen, "发射" for a plan that waits for its
// window, fast forward to the lift-off (the camera goes to the craft as it
// lifts off), fast forward again through the phases, the wheel out to the
// transfer with its lines and back in at Mars, where the craft stays on its
// parking orbit.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "camera/SpaceCamera.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipTrajectory.h"
#include "platform/core/ScriptedEvents.h"
#include "platform/render/Lines.h"
#include "universe/DateTime.h"
#include "universe/SpaceObject.h"
#include "universe/Trajectory.h"
#include "universe/Universe.h"

namespace {

constexpr const char* kInfo = "/Canvas/Main Screen/Selected Object Info";
// The start date the session was made for (its windows decide when the craft lifts off).
constexpr const char* kSessionDate = "2026-12-25T15:00:00Z";
constexpr double kAU = 1.495978707e11;

class MarsMissionSessionTest : public ScreenTest {
 protected:
  void runTo(int f) { run(f - frame); }
  Spaceship* craft() const {
    SpaceshipList* fleet = Universe::spaceshipList;
    for (int i = fleet ? fleet->nSpaceships - 1 : -1; i >= 0; --i)
      if (Spaceship* s = fleet->spaceship(i); s && s->spaceshipModelType != SpaceshipModelType::ArtificialSatellite)
        return s;
    return nullptr;
  }
  static const SpaceCamera& camera() { return *Universe::spaceCameraComponent; }
};

TEST_F(MarsMissionSessionTest, FromTheDesignScreenToAnOrbitAtMars) {
  static ScriptedEvents script;  // outlives the engine's hook
  script = ScriptedEvents::parseFile(std::string(COSMO_SOURCE_DIR) + "/docs/events/mars-mission.json");
  engine().setFixedClock(DateTime::parseIso(kSessionDate).value->ticks);
  engine().loadScene(0);
  script.install(engine());

  // Launched: the nuclear ferry waits for its window, the camera on the Earth.
  runTo(400);
  Spaceship* s = craft();
  ASSERT_NE(s, nullptr) << "nothing was launched";
  EXPECT_EQ(s->spaceshipModelType, SpaceshipModelType::NuclearFerry);
  EXPECT_EQ(s->destinationObject, Universe::getObject(0, 0, 3, -1));  // Mars
  EXPECT_EQ(camera().targetComponent, Universe::earth);

  // Lifting off, followed close up (the picture of frame 1800).
  runTo(1800);
  ASSERT_EQ(camera().targetComponent, s->spaceshipObject);
  EXPECT_EQ(s->flightPhase, FlightPhase::LiftOff);
  EXPECT_LT(camera().getDistaceFromTarget(), 1000.0f);
  EXPECT_NE(text(kInfo).find("Taking off from Earth"), std::string::npos) << text(kInfo);

  // On the way, seen from a few astronomical units with the transfer's line (frame 4925).
  runTo(4925);
  EXPECT_EQ(s->flightPhase, FlightPhase::Transit);
  EXPECT_GT(camera().getDistaceFromTarget(), 1.0 * kAU);
  ASSERT_TRUE(s->transitTrajectory && s->transitTrajectory->trajectory && s->transitTrajectory->trajectory->getLine());
  EXPECT_TRUE(s->transitTrajectory->trajectory->getLine()->visible()) << "the transfer arc is not drawn";
  EXPECT_NE(text(kInfo).find("In transit to Mars"), std::string::npos) << text(kInfo);

  // At Mars on the parking orbit, the camera still on the craft (frame 8050).
  runTo(8050);
  EXPECT_EQ(camera().targetComponent, s->spaceshipObject);
  EXPECT_EQ(s->flightPhase, FlightPhase::Landing);  // an orbit mission's last segment is its orbit
  EXPECT_EQ(s->getParent(), s->destinationObject);
  EXPECT_NE(text(kInfo).find("In orbit around Mars"), std::string::npos) << text(kInfo);
}

}  // namespace
