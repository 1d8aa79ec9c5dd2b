// The scripted free flight of docs/events/free-flight-moon.json, replayed on
// the program's own scenes headless, exactly as `render --events` plays it:
// from the loading screen through the main menu into the universe view, a
// Lewis ion rocket launched near the Earth, burnt prograde into an ellipse,
// coasting, the Moon picked as target by a tap, the orbital speed cancelled,
// a burn towards the Moon, the hand-over to its sphere of influence, a
// braking burn and a small prograde one that leave the craft in orbit there.
// docs/events/free-flight-near-light.json flies a Bussard ramjet away from the
// Sun, always on, with the time slider pushed up as the speed allows, until
// about 0.9 c. Every control is reached through the real layout, by clicks,
// keys, drags and the wheel.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/ScriptedEvents.h"
#include "spacecraft/BasicTrajectory.h"
#include "spacecraft/FreeFlight.h"
#include "universe/DateTime.h"
#include "universe/SpaceObject.h"
#include "universe/UniverseCamera.h"

namespace {

constexpr const char* kInfo = "/Canvas/Main Screen/Selected Object Info";
// The sky the clicks were read off: the tap on the Moon depends on where it
// stands (`render --date 2030-01-01T00:00:00` runs the same session).
constexpr const char* kSessionDate = "2030-01-01T00:00:00";

class FreeFlightSessionTest : public ScreenTest {
 protected:
  Spaceship* craft() const {
    SpaceshipList* fleet = Universe::spaceshipList;
    for (int i = fleet ? fleet->nSpaceships - 1 : -1; i >= 0; --i)
      if (Spaceship* s = fleet->spaceship(i); s && s->freeFlightMode) return s;
    return nullptr;
  }
  // Runs the program's frames up to (not including) script frame `frame`.
  void runTo(int frame) { run(frame - this->frame); }
  // Starts the program on the session's date with `file` (in docs/events) playing.
  void play(const std::string& file) {
    static ScriptedEvents script;  // outlives the engine's hook
    script = ScriptedEvents::parseFile(std::string(COSMO_SOURCE_DIR) + "/docs/events/" + file);
    engine().setFixedClock(DateTime::parseIso(kSessionDate).value->ticks);
    engine().loadScene(0);  // the loading screen, as the program starts
    script.install(engine());
  }
};

TEST_F(FreeFlightSessionTest, FromEarthOrbitToAnOrbitAboutTheMoon) {
  play("free-flight-moon.json");

  // After the prograde burn: an ellipse about the Earth, drawn once the camera has backed off.
  runTo(350);
  Spaceship* s = craft();
  ASSERT_NE(s, nullptr) << "no free-flight craft was launched";
  EXPECT_EQ(s->spaceshipModelType, SpaceshipModelType::LewisIonRocket);
  ASSERT_EQ(s->getParent(), Universe::earth);
  EXPECT_LT(s->spaceshipObject->eccentricity, 0.98);
  ASSERT_NE(FreeFlight::path(*s), nullptr);
  EXPECT_TRUE(FreeFlight::path(*s)->enabled());

  // The tap picked the Moon, and the burn towards it left the Earth's pull behind.
  runTo(800);
  SpaceObject* moon = Universe::getObject(0, 0, 2, 0);
  ASSERT_NE(moon, nullptr);
  EXPECT_EQ(s->destinationObject, moon);
  EXPECT_EQ(s->getParent(), Universe::earth);
  EXPECT_GT(s->spaceshipObject->eccentricity, 1.0);

  // Handed over to the Moon, then braked into an orbit about it that clears the surface.
  runTo(1400);
  ASSERT_EQ(s->getParent(), moon) << "the craft is about " << s->getParent()->englishName();
  EXPECT_FALSE(FreeFlight::grounded(*s));
  const double e = s->spaceshipObject->eccentricity;
  const double a = s->spaceshipObject->semimajorAxis;
  EXPECT_LT(e, 0.98);
  EXPECT_GT(a * (1 - e), 2.0 * moon->radius) << "periapsis";
  EXPECT_LT(a * (1 + e), moon->realHillSphereRadius) << "apoapsis";
  EXPECT_LT(s->usedDeltaV, s->MaxDeltaV);
  EXPECT_TRUE(FreeFlight::path(*s)->enabled());
  const std::string info = text(kInfo);
  EXPECT_NE(info.find("绕轨道运行 月球"), std::string::npos) << info;
  EXPECT_EQ(info.find("碰撞"), std::string::npos) << info;
}

TEST_F(FreeFlightSessionTest, ToNineTenthsOfTheSpeedOfLight) {
  play("free-flight-near-light.json");
  runTo(200);
  Spaceship* s = craft();
  ASSERT_NE(s, nullptr) << "no free-flight craft was launched";
  EXPECT_EQ(s->spaceshipModelType, SpaceshipModelType::BussardRamjet);
  const DateTime launch = Globals.date;
  const DateTime launchOnBoard = s->spaceshipDate;

  // Engine off at about 0.9 c, well outside the Solar System, looking back along the flight.
  runTo(700);
  EXPECT_FALSE(Globals.engineOn);
  ASSERT_EQ(s->getParent()->objectType, spaceObjectType::STAR_SYSTEM);
  EXPECT_GT(s->distanceFromParent, FreeFlight::kThousandAU);
  EXPECT_NEAR(s->vMag / 299792458.0, 0.9, 0.01);
  EXPECT_NEAR(Globals.lorentzFactor, 2.294, 0.05);
  // The clock on board fell behind the universe's, by less than the final factor.
  const double universe = double(Globals.date.ticks - launch.ticks);
  const double onBoard = double(s->spaceshipDate.ticks - launchOnBoard.ticks);
  EXPECT_LT(onBoard, 0.95 * universe);
  EXPECT_GT(onBoard, universe / Globals.lorentzFactor);
  // Seen backwards the sky is redshifted.
  EXPECT_GT(Globals.backgroundDopplerColor.r, Globals.backgroundDopplerColor.b);
  const std::string info = text(kInfo);
  for (const char* line : {"\n在星际空间", "\n  时间膨胀: ", "\n  长度收缩: "})
    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
}

}  // namespace
