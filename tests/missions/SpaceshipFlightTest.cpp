// Planned flights in the real universe: the phases in order forwards and
// backwards, continuous positions across every boundary, the camera handed
// over at both ends, endless orbits, the built-in satellites and the fleet's
// capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Args.h"
#include "app/FlightPlan.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "screens/SelectedObjectInfo.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr int64_t kMs = 10000;
constexpr int64_t kDay = 864000000000;

class SpaceshipFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    resetGlobals();
    UniverseCamera::unpin();
    SpaceshipDesign::reset();
    SpaceshipDesignScreen::reset();
    std::string error;
    ASSERT_TRUE(loadUniverseScene(error)) << error;
    fleet = Universe::spaceshipList;
    ASSERT_TRUE(fleet);
  }
  void TearDown() override {
    UniverseCamera::unpin();
    Universe::reset();
    Engine::reset();
    resetGlobals();
  }

  // Plans with the command-line flags of `fly` and launches the plan.
  Spaceship* launch(std::vector<std::string> flags, const char* date = "2030-01-01T00:00:00Z") {
    flags.insert(flags.end(), {"--date", date});
    Args a("fly");
    addPlanFlags(a);
    a.parse(flags);
    makePlan(a);
    fleet->launchSpaceship();
    Spaceship* s = fleet->spaceship(fleet->nSpaceships - 1);
    EXPECT_TRUE(s && s->spaceshipLaunched);
    return s;
  }
  // One frame of the universe at a date, the floating origin on the craft.
  static void frameAt(int64_t ticks, Spaceship* craft) {
    Globals.date = DateTime::clamp(ticks);
    Globals.timeMs = Globals.date.ticks / 10000;
    for (int pass = 0; pass < 2; ++pass) {
      Universe::UpdatePositions();
      if (craft) Universe::centerAroundTarget(craft->spaceshipObject->node());
    }
  }
  // Boundaries of every segment (and the millisecond before each) plus
  // evenly spaced dates in [begin, end].
  static std::vector<int64_t> sampleTimes(const Spaceship& s, int64_t begin, int64_t end, int n = 40) {
    std::set<int64_t> t;
    for (int i = 0; i <= n; ++i) t.insert(begin + (end - begin) / n * i);
    t.insert(end);
    for (SpaceshipTrajectory* seg : s.segments())
      for (DateTime d : {seg->startDate, seg->endDate})
        for (int64_t x : {d.ticks - kMs, d.ticks})
          if (x >= begin && x <= end) t.insert(x);
    return {t.begin(), t.end()};
  }
  struct Run {
    std::vector<FlightPhase> phases;  // consecutive repeats removed
    double largestRelativeJump = 0;
  };
  // Flies the craft through the dates in order and records the phases and
  // the largest position change across a boundary (1 ms apart, in the frame
  // of the earlier parent, relative to the distance from it).
  static Run fly(Spaceship* craft, const std::vector<int64_t>& times) {
    Run run;
    int64_t previousTime = 0;
    const SpaceObject* previousParent = nullptr;
    Vector3 previousRel(0.0f);
    for (int64_t t : times) {
      frameAt(t, craft);
      const Vector3 pos = craft->spaceshipObject->node()->localPosition();
      const bool changed = run.phases.empty() || run.phases.back() != craft->flightPhase;
      if (changed) run.phases.push_back(craft->flightPhase);
      if (changed && previousParent && std::llabs(t - previousTime) == kMs) {
        const Vector3 rel = pos - previousParent->node()->localPosition();
        const double jump = glm::length(glm::dvec3(rel) - glm::dvec3(previousRel));
        run.largestRelativeJump =
            std::max(run.largestRelativeJump, jump / std::max(1.0, double(glm::length(previousRel))));
      }
      const SpaceObject* parent = craft->getParent();
      previousTime = t;
      previousParent = parent;
      previousRel = parent ? pos - parent->node()->localPosition() : pos;
    }
    return run;
  }
  static double distanceFrom(const Spaceship* s, const SpaceObject* body) {
    return glm::length(glm::dvec3(s->spaceshipObject->node()->localPosition()) -
                       glm::dvec3(body->node()->localPosition()));
  }

  SpaceshipList* fleet = nullptr;
};

using P = FlightPhase;

TEST_F(SpaceshipFlightTest, EarthToMoonLandingForwardsAndBackwards) {
  Spaceship* s = launch({"--from", "Earth", "--to", "Moon", "--mission", "landing"});
  const SpaceObject* moon = s->destinationObject;
  const SpaceObject* earth = s->originObject;
  ASSERT_EQ(moon->englishName(), "Moon");
  const int64_t liftOff = s->liftOffTrajectory->startDate.ticks, arrival = s->landingTrajectory->endDate.ticks;
  ASSERT_LT(liftOff, arrival);

  frameAt(liftOff - kMs, s);
  EXPECT_EQ(s->flightPhase, P::NotFlying);
  UniverseCamera::pin(s->spaceshipObject, 1.0e4f);
  Run forward = fly(s, sampleTimes(*s, liftOff, arrival + kMs));
  const std::vector<P> expected = {P::LiftOff, P::EnterOrbit, P::Transit, P::Capture, P::Landing, P::NotFlying};
  EXPECT_EQ(forward.phases, expected);
  EXPECT_LT(forward.largestRelativeJump, 1e-4);
  EXPECT_NEAR(distanceFrom(s, moon), moon->radius, 5.0);
  // It stands on the ground, and the camera stays with it; the touchdown is
  // told once.
  EXPECT_TRUE(s->restsOnSurface());
  EXPECT_EQ(UniverseCamera::target(), s->spaceshipObject);
  EXPECT_TRUE(Globals.newMessage);
  EXPECT_EQ(Globals.newMessageText, "Spaceship has landed");
  Globals.newMessage = false;
  frameAt(arrival + 600 * 10000000LL, s);
  EXPECT_FALSE(Globals.newMessage);
  EXPECT_EQ(UniverseCamera::target(), s->spaceshipObject);
  EXPECT_NEAR(distanceFrom(s, moon), moon->radius, 5.0);

  // The same flight backwards, following the craft from its arrival.
  Globals.newMessage = false;
  UniverseCamera::pin(s->spaceshipObject, 1.0e4f);
  std::vector<int64_t> back = sampleTimes(*s, liftOff - kMs, arrival);
  std::reverse(back.begin(), back.end());
  Run backward = fly(s, back);
  const std::vector<P> reversed = {P::NotFlying, P::Landing, P::Capture, P::Transit, P::EnterOrbit, P::LiftOff,
                                   P::NotFlying};
  EXPECT_EQ(backward.phases, reversed);
  EXPECT_LT(backward.largestRelativeJump, 1e-4);
  EXPECT_EQ(UniverseCamera::target(), earth);
  EXPECT_FALSE(Globals.newMessage);
  EXPECT_NEAR(distanceFrom(s, earth), earth->radius + s->spaceshipModelOffset, 5.0);
}

TEST_F(SpaceshipFlightTest, EveryRouteIsContinuousAcrossItsPhases) {
  struct Case {
    std::vector<std::string> flags;
    bool lands;
  };
  const Case cases[] = {
      {{"--from", "Earth", "--to", "Mars", "--mission", "landing"}, true},         // outward, common focus
      {{"--from", "Mars", "--to", "Venus", "--mission", "landing"}, true},         // inward
      {{"--from", "Moon", "--to", "Earth", "--mission", "landing"}, true},         // moon to its planet
      {{"--from", "Io", "--to", "Europa", "--mission", "landing"}, true},          // two moons of one planet
      {{"--from", "Earth", "--to", "Io", "--mission", "orbit"}, false},            // a moon of another planet
      {{"--from", "Earth", "--to", "Titan", "--mission", "landing"}, true},        // and a landing there
      {{"--from", "Earth", "--to", "Proxima Centauri b", "--craft", "ProjectDaedalus", "--mission", "landing"},
       true},                                                                       // another star system
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags[1] + " -> " + c.flags[3]);
    Spaceship* s = launch(c.flags);
    const int64_t liftOff = s->liftOffTrajectory->startDate.ticks;
    const int64_t end = c.lands ? s->landingTrajectory->endDate.ticks + kMs
                                : s->landingTrajectory->startDate.ticks + 10 * kDay;
    UniverseCamera::pin(s->spaceshipObject, 1.0e4f);
    const Run run = fly(s, sampleTimes(*s, liftOff, end));
    std::vector<P> expected = {P::LiftOff, P::EnterOrbit, P::Transit, P::Capture, P::Landing};
    if (c.lands) expected.push_back(P::NotFlying);
    EXPECT_EQ(run.phases, expected);
    EXPECT_LT(run.largestRelativeJump, 1e-4);
    if (c.lands) {
      EXPECT_NEAR(distanceFrom(s, s->destinationObject), s->destinationObject->radius, 50.0);
    }
    UniverseCamera::unpin();
  }
}

// The transfer aims where the planet is drawn: at the end of the transit the
// craft is as far from the Sun as Mars is drawn then (the planet's place from
// the planetary series, the plan from its osculating elements).
TEST_F(SpaceshipFlightTest, EarthToMarsArrivesAtTheRadiusMarsIsDrawnAt) {
  for (const char* date : {"2027-01-04T00:00:00Z", "2031-06-01T00:00:00Z", "2044-09-15T00:00:00Z"}) {
    SCOPED_TRACE(date);
    Spaceship* s = launch({"--from", "Earth", "--to", "Mars", "--mission", "orbit"}, date);
    const SpaceObject* mars = s->destinationObject;
    ASSERT_EQ(mars->englishName(), "Mars");
    const SpaceObject* sun = mars->parentSpaceObject;
    const int64_t arrival = s->transitTrajectory->endDate.ticks;
    UniverseCamera::pin(s->spaceshipObject, 1.0e4f);
    frameAt(arrival - kMs, s);
    ASSERT_EQ(s->flightPhase, P::Transit);
    const double craft = glm::length(glm::dvec3(s->spaceshipObject->node()->localPosition()) -
                                     glm::dvec3(sun->node()->localPosition()));
    const double planet =
        glm::length(glm::dvec3(mars->node()->localPosition()) - glm::dvec3(sun->node()->localPosition()));
    // The transit hands over to the capture where it enters the planet's
    // sphere of influence, so that far short of the planet's own radius.
    const double soi = mars->hillSphereRadius;
    EXPECT_NEAR((craft + soi) / planet, 1.0, 1e-3);
    const double fromMars = glm::length(glm::dvec3(s->spaceshipObject->node()->localPosition()) -
                                        glm::dvec3(mars->node()->localPosition()));
    std::printf("%s: arrival radius off Mars' by %.2e, %.4f spheres of influence from Mars\n", date,
                std::fabs((craft + soi) / planet - 1.0), fromMars / soi);
    EXPECT_LT(fromMars, 2.0 * soi);
    UniverseCamera::unpin();
  }
}

TEST_F(SpaceshipFlightTest, StatusLinesFollowThePhases) {
  Spaceship* s = launch({"--from", "Earth", "--to", "Mars", "--mission", "orbit"});
  struct Case {
    P phase;
    const char* text;
  };
  for (const Case c : {Case{P::LiftOff, "Taking off from Earth"}, Case{P::EnterOrbit, "Earth escape orbit"},
                       Case{P::Transit, "In transit to Mars"}, Case{P::Capture, "Mars capture orbit"},
                       Case{P::Landing, "In orbit around Mars"}}) {
    frameAt(s->segmentOf(c.phase)->startDate.ticks + kMs, s);
    EXPECT_EQ(s->flightPhase, c.phase);
    EXPECT_EQ(Utils::getSpaceshipStatus(s), c.text);
  }
}

TEST_F(SpaceshipFlightTest, ThePanelDescribesTheFlight) {
  Spaceship* s = launch({"--from", "Earth", "--to", "Moon", "--mission", "landing"});
  UniverseCamera::pin(s->spaceshipObject, 1.0e4f);
  frameAt(s->transitTrajectory->startDate.ticks + 3600 * 10000000LL, s);
  const std::string text = SelectedObjectInfo::describe(s->spaceshipObject, 1.0e4, 16);
  EXPECT_NE(text.find("\nIn transit to Earth-Moon L1"), std::string::npos) << text;
  EXPECT_NE(text.find("\n下一阶段 "), std::string::npos) << text;
  EXPECT_NE(text.find("\n距离 Earth: "), std::string::npos) << text;
  // Landed: the status says so and no engine time is left.
  frameAt(s->landingTrajectory->endDate.ticks + kMs, s);
  const std::string landed = SelectedObjectInfo::describe(s->spaceshipObject, 1.0e4, 16);
  EXPECT_NE(landed.find("\nLanded on Moon"), std::string::npos) << landed;
  EXPECT_EQ(landed.find("下一阶段"), std::string::npos) << landed;
  EXPECT_EQ(landed.find("发动机"), std::string::npos) << landed;
}

TEST_F(SpaceshipFlightTest, EndlessOrbitsNeverEnd) {
  // The origin itself: the parking orbit is held by the transit for ever.
  Spaceship* parked = launch({"--from", "Earth", "--to", "Earth", "--altitude", "400000"});
  const double altitude = SpaceshipDesignScreen::orbitAltitude;
  EXPECT_EQ(parked->transitTrajectory->endDate, DateTime::MaxValue());
  EXPECT_EQ(parked->arrivalDate, DateTime::MaxValue());
  for (int64_t later : {kDay, 400 * kDay, 3000 * kDay}) {
    frameAt(parked->transitTrajectory->startDate.ticks + later, parked);
    EXPECT_EQ(parked->flightPhase, P::Transit);
    EXPECT_NEAR(parked->distanceFromParent, altitude, 1.0);
    EXPECT_EQ(Utils::getSpaceshipStatus(parked), "In orbit around Earth");
  }
  // An orbit mission: the final orbit is the landing segment, never left.
  Spaceship* orbiter = launch({"--from", "Earth", "--to", "Mars", "--mission", "orbit"});
  EXPECT_EQ(orbiter->landingTrajectory->endDate, DateTime::MaxValue());
  EXPECT_EQ(orbiter->arrivalDate, DateTime::MaxValue());
  frameAt(orbiter->landingTrajectory->startDate.ticks + 900 * kDay, orbiter);
  EXPECT_EQ(orbiter->flightPhase, P::Landing);
  EXPECT_TRUE(orbiter->spaceshipFlying);
  EXPECT_NEAR(orbiter->distanceFromParent, SpaceshipDesignScreen::orbitAltitude, 10.0);
}

TEST_F(SpaceshipFlightTest, BuiltInSatellites) {
  Globals.config_satellites = true;
  fleet->launchArtificialSatellites();
  ASSERT_EQ(fleet->nSpaceships, 6);
  EXPECT_EQ(fleet->spaceshipCounter, 0);
  Spaceship* iss = fleet->spaceship(0);
  Spaceship* sputnik = fleet->spaceship(5);
  ASSERT_EQ(iss->spaceshipModelObject->name, "ISS");
  ASSERT_EQ(sputnik->spaceshipModelObject->name, "Sputnik 1");

  // The ISS: about 405 km up, one turn in about 92.7 minutes.
  const SpaceObject* earth = Universe::earth;
  UniverseCamera::pin(const_cast<SpaceObject*>(earth), 2.0e7f);
  const int64_t t0 = DateTime(2026, 12, 25).ticks;
  frameAt(t0, nullptr);
  EXPECT_EQ(iss->flightPhase, P::Transit);
  EXPECT_TRUE(iss->spaceshipModelObject->activeSelf());
  EXPECT_NEAR(iss->distanceFromParent, 405000.0, 2000.0);
  EXPECT_NEAR(iss->transitTrajectory->T / 60.0, 92.7, 0.2);
  const Vector3 p0 = iss->spaceshipObject->node()->localPosition() - earth->node()->localPosition();
  frameAt(t0 + static_cast<int64_t>(iss->transitTrajectory->T * 1e7), nullptr);
  const Vector3 p1 = iss->spaceshipObject->node()->localPosition() - earth->node()->localPosition();
  EXPECT_LT(glm::length(p1 - p0), 10.0f);

  // Sputnik 1 flies only between its two dates.
  struct Case {
    DateTime date;
    bool shown;
  };
  for (const Case c : {Case{DateTime(1957, 10, 3), false}, Case{DateTime(1957, 11, 1), true},
                       Case{DateTime(1958, 1, 5), false}, Case{DateTime(2026, 1, 1), false}}) {
    frameAt(c.date.ticks, nullptr);
    EXPECT_EQ(sputnik->spaceshipModelObject->activeSelf(), c.shown) << c.date.toIsoString();
    EXPECT_EQ(sputnik->spaceshipFlying, c.date < DateTime(1958, 1, 4) && c.date >= DateTime(1957, 10, 4));
  }
  // Shown only with the Earth's system in view and satellites enabled.
  frameAt(DateTime(1957, 11, 1).ticks, nullptr);
  Globals.config_satellites = false;
  frameAt(DateTime(1957, 11, 1).ticks, nullptr);
  EXPECT_FALSE(sputnik->spaceshipModelObject->activeSelf());
}

TEST_F(SpaceshipFlightTest, TheFleetHoldsAHundredCraft) {
  Args a("fly");
  addPlanFlags(a);
  a.parse({"--from", "Earth", "--to", "Moon", "--date", "2030-01-01T00:00:00Z"});
  makePlan(a);
  for (int i = 0; i < 98; ++i) fleet->launchSpaceship();
  EXPECT_EQ(fleet->nSpaceships, 98);
  // The satellites share the capacity: only two of them still fit.
  fleet->launchArtificialSatellites();
  EXPECT_EQ(fleet->nSpaceships, 100);
  EXPECT_EQ(fleet->spaceshipCounter, 98);
  fleet->launchSpaceship();
  Globals.selectedLagrangePoint = LagrangePoint::L2;
  fleet->launchFreeFlightSpaceship(SpaceshipModelType::STS);
  EXPECT_EQ(fleet->nSpaceships, 100);
  EXPECT_EQ(fleet->spaceshipCounter, 98);
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);

  // Busy within a second of any lift-off, not at one second.
  const DateTime liftOff = fleet->spaceship(0)->liftOffDate;
  struct Case {
    int64_t offset;
    bool busy;
  };
  for (const Case c : {Case{0, true}, Case{9999999, true}, Case{-9999999, true}, Case{10000000, false},
                       Case{-10000000, false}})
    EXPECT_EQ(fleet->busyLaunchDate(DateTime(liftOff.ticks + c.offset)), c.busy) << c.offset;
}

}  // namespace
