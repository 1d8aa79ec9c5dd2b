// Hand-flown craft in the real universe: exact coasting on the osculating
// orbit, hand-over between spheres of influence with a continuous position,
// drag, thrust and its budget, the speed limit and proper time, impact, the
// predicted path, the attitude modes and the engine commands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Lines.h"
#include "platform/render/Render.h"
#include "spacecraft/BasicTrajectory.h"
#include "spacecraft/FreeFlight.h"
#include "spacecraft/FreeFlightAnimation.h"
#include "spacecraft/SpaceshipAnimation.h"
#include "spacecraft/SpaceshipComponent.h"
#include "spacecraft/SpaceshipManager.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"

namespace {
using D = FreeFlightDirection;
constexpr double kC = 299792458.0;
constexpr double kG = 6.67384e-11;

class FreeFlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    resetGlobals();
    UniverseCamera::unpin();
    std::string error;
    ASSERT_TRUE(loadUniverseScene(error)) << error;
    fleet = Universe::spaceshipList;
    ASSERT_TRUE(fleet && Universe::earth && Universe::sun);
    setDate(DateTime(2030, 1, 1).ticks);
    Universe::UpdatePositions();
    moon = Universe::getObject(0, 0, 2, 0);
    ASSERT_TRUE(moon);
  }
  void TearDown() override {
    UniverseCamera::unpin();
    Universe::reset();
    Engine::reset();
    resetGlobals();
  }
  static void setDate(int64_t ticks) {
    Globals.date = DateTime::clamp(ticks);
    Globals.timeMs = Globals.date.ticks / 10000;
  }
  // Launches a craft with the camera 1000 km from the Earth.
  Spaceship* launch(SpaceshipModelType type = SpaceshipModelType::STS, SpaceObject* body = nullptr) {
    UniverseCamera::pin(body ? body : Universe::earth, 1.0e6f + (body ? body : Universe::earth)->radius);
    fleet->launchFreeFlightSpaceship(type);
    Spaceship* s = fleet->spaceship(fleet->nSpaceships - 1);
    EXPECT_TRUE(s && s->freeFlightMode && s->spaceshipFlying);
    EXPECT_EQ(UniverseCamera::target(), s->spaceshipObject);
    return s;
  }
  // One frame of dt seconds, the floating origin on the craft.
  void frame(double dt, Spaceship* s) {
    Globals.timeIncrement = static_cast<int64_t>(dt * 1e7);
    setDate(Globals.date.ticks + Globals.timeIncrement);
    Universe::UpdatePositions();
    Universe::centerAroundTarget(s->spaceshipObject->node());
  }
  // Positions the bodies around the craft without moving anything in time.
  void settle(Spaceship* s) {
    Globals.timeIncrement = 0;
    Universe::UpdatePositions();
    Universe::centerAroundTarget(s->spaceshipObject->node());
  }
  // Puts the craft at p with velocity v relative to `parent` and writes its orbit.
  static void place(Spaceship* s, SpaceObject* parent, Vector3d p, Vector3d v) {
    SpaceObject* o = s->spaceshipObject;
    o->parentSpaceObject = parent;
    o->setIndex(parent->solarSystemIndex(), parent->starIndex(), parent->planetIndex(), parent->satelliteIndex());
    s->Px = p.x, s->Py = p.y, s->Pz = p.z;
    s->positionFromParent = Vector3(p);
    s->Vx = v.x, s->Vy = v.y, s->Vz = v.z;
    s->vMag = static_cast<float>(glm::length(v));
    s->inStableTrajectory = false;
    o->eccentricity = 1;
    s->spaceshipModelObject->setLocalPosition(parent->node()->localPosition() + Vector3(p));
  }
  static double semimajorAxis(const Spaceship* s) {
    const double mu = double(s->getParent()->mass) * kG;
    const Vector3d r(s->Px, s->Py, s->Pz), v(s->Vx, s->Vy, s->Vz);
    return -mu / (2.0 * (glm::dot(v, v) / 2.0 - mu / glm::length(r)));
  }
  static Vector3d universePosition(const Spaceship* s) {
    return Vector3d(s->getParent()->node()->localPosition()) + Vector3d(s->Px, s->Py, s->Pz);
  }
  static double circular(const SpaceObject* body, double r) { return std::sqrt(double(body->mass) * kG / r); }
  static void pointNose(Spaceship* s, Vector3 d) {
    s->freeFlightLockedDirection = D::Locked;
    s->spaceshipModelObject->setRotation(FreeFlightAnimation::rotationTo(d));
  }
  // Far outside every system: no gravity, only the engine.
  void toDeepSpace(Spaceship* s, Vector3d v = Vector3d(0.0)) {
    place(s, Universe::getSolarSystem(0)->barycenter, Vector3d(3.0e14, 0, 0), v);
  }

  SpaceshipList* fleet = nullptr;
  SpaceObject* moon = nullptr;
};

TEST_F(FreeFlightTest, LaunchStartsWhereTheCameraIsWithTheTypesBudget) {
  UniverseCamera::pinAngles(0.3f, 1.2f);
  struct Row {
    SpaceshipModelType type;
    float radius;
    double budget;
  };
  for (const Row& r : std::vector<Row>{{SpaceshipModelType::STS, 30, 10000},
                                       {SpaceshipModelType::ProjectDaedalus, 150, 89937734.4},
                                       {SpaceshipModelType::BussardRamjet, 150, 296794528}}) {
    Spaceship* s = launch(r.type);
    EXPECT_EQ(s->getParent(), Universe::earth);
    EXPECT_EQ(s->destinationObject, Universe::earth);
    EXPECT_FLOAT_EQ(s->spaceshipObject->radius, r.radius);
    EXPECT_DOUBLE_EQ(s->MaxDeltaV, r.budget);
    const Vector3d p(s->Px, s->Py, s->Pz);
    EXPECT_NEAR(glm::length(p), 1.0e6 + Universe::earth->radius, 1.0);
    EXPECT_NEAR(glm::dot(p / glm::length(p), Vector3d(UniverseCamera::directionFromTarget())), 1.0, 1e-6);
    EXPECT_EQ(s->spaceshipObject->objectType, spaceObjectType::SPACESHIP);
  }
}

TEST_F(FreeFlightTest, LaunchWithoutABodyTargetLeavesTheRecordGrounded) {
  UniverseCamera::pin(nullptr, 1e6f);
  fleet->launchFreeFlightSpaceship(SpaceshipModelType::STS);
  Spaceship* s = fleet->spaceship(fleet->nSpaceships - 1);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->spaceshipFlying);
  Universe::UpdatePositions();  // nothing to step, nothing breaks
}

// The elements written after a change of course reproduce the state they
// came from, whatever the orbit's orientation (equatorial ones included,
// where the node is undefined) and sense.
TEST_F(FreeFlightTest, OsculatingElementsReproducePositionAndVelocity) {
  Spaceship* s = launch();
  const double r = Universe::earth->radius + 400e3;
  const double vc = circular(Universe::earth, r);
  struct Row {
    const char* name;
    Vector3d p, v;
  };
  const std::vector<Row> rows = {
      {"inclined prograde", {r, 0, 0}, {0, 0.5 * vc, 0.87 * vc}},
      {"inclined, past periapsis", {0.6 * r, 0.3 * r, -0.7 * r}, {0.3 * vc, 1.1 * vc, 0.1 * vc}},
      {"equatorial one way", {r, 0, 0}, {0, 0, 1.2 * vc}},
      {"equatorial other way", {0, 0, r}, {1.2 * vc, 0, 0}},
      {"polar", {r, 0, 0}, {0, 1.1 * vc, 0}},
      {"nearly circular equatorial", {r, 0, 0}, {0, 0, vc}},
      {"retrograde eccentric", {-0.5 * r, 0.1 * r, 0.9 * r}, {-0.2 * vc, -0.3 * vc, -1.2 * vc}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    place(s, Universe::earth, row.p, row.v);
    FreeFlight::newOrbit(*s);
    SpaceObject* o = s->spaceshipObject;
    ASSERT_LT(o->eccentricity, 0.98);
    for (double x : {o->inclination, o->longAscendingNode, o->argPeriapsis, o->trueAnomaly, o->meanAnomaly2000})
      EXPECT_TRUE(std::isfinite(x));
    const Vector3d p = o->calculatePositionDouble(o->trueAnomaly);
    EXPECT_LT(glm::length(p - row.p), 1e-6 * glm::length(row.p));
    // Propagated at the current date, the orbit gives the same place and speed.
    const Vector3 q = o->calculatePositionAndUpdate(Globals.date);
    EXPECT_LT(glm::length(Vector3d(q) - row.p), 2e-4 * glm::length(row.p));
    const Vector3d v(o->calculateOrbitalSpeed_highPrecision());
    EXPECT_LT(glm::length(v - row.v), 1e-3 * glm::length(row.v));
  }
}

TEST_F(FreeFlightTest, CoastingKeepsTheSemimajorAxisOverTenOrbits) {
  Spaceship* s = launch();
  Globals.timeScale = 1000;
  const double r = Universe::earth->radius + 400e3;
  const double vc = circular(Universe::earth, r);
  place(s, Universe::earth, {r, 0, 0}, {0, 0.5 * vc, 0.866 * vc});
  FreeFlight::newOrbit(*s);
  const double a0 = s->spaceshipObject->semimajorAxis;
  const double period = 2 * M_PI * std::sqrt(a0 * a0 * a0 / (double(Universe::earth->mass) * kG));
  const double dt = 1000.0 / 60.0;  // a frame at 1000x
  double drift = 0;
  for (int i = 0; i < static_cast<int>(10 * period / dt); ++i) {
    frame(dt, s);
    ASSERT_EQ(s->getParent(), Universe::earth);
    drift = std::max(drift, std::fabs(semimajorAxis(s) - a0) / a0);
  }
  EXPECT_TRUE(s->inStableTrajectory);
  EXPECT_LT(drift, 1e-3);
  RecordProperty("semimajor_axis_drift", std::to_string(drift));
  std::printf("400 km orbit, 10 orbits at 1000x: largest semimajor axis drift %.3g\n", drift);
}

// Earth -> Sun on the way out, Sun -> Earth -> Moon on the way in; the
// craft's place in the universe moves on smoothly across each hand-over.
TEST_F(FreeFlightTest, HandOverBetweenSpheresOfInfluenceIsContinuous) {
  Spaceship* s = launch();
  SpaceObject* earth = Universe::earth;
  double largestJump = 0;
  // Long enough that carrying the old parent's motion twice would show.
  const double kStep = 10.0;

  // Out of the Earth's sphere, faster than escape: at 0.99 of its radius.
  const double hill = earth->realHillSphereRadius;
  {
    place(s, earth, {0.993 * hill, 0, 0}, {2000, 0, 0});
    frame(1.0, s);  // the escape speed here is known from the first step on
    ASSERT_EQ(s->getParent(), earth);
    const Vector3d before = universePosition(s) - Vector3d(earth->node()->localPosition());
    const Vector3d earthBefore(earth->node()->localPosition());
    const Vector3d sunBefore(Universe::sun->node()->localPosition());
    const Vector3d vU = Vector3d(s->Vx, s->Vy, s->Vz) + Vector3d(earth->calculateOrbitalSpeed());
    frame(kStep, s);
    ASSERT_EQ(s->getParent(), Universe::sun) << s->getParent()->englishName();
    EXPECT_EQ(s->destinationObject, Universe::sun);
    // Heliocentric, before and after: Earth's place about the Sun plus the craft's.
    const Vector3d helioBefore = earthBefore - sunBefore + before;
    const Vector3d helioAfter(s->Px, s->Py, s->Pz);
    const double j = glm::length(helioAfter - (helioBefore + vU * kStep));
    largestJump = std::max(largestJump, j);
    EXPECT_LT(j, 1e-7 * glm::length(helioAfter)) << "Earth to Sun";
  }
  // Back into the Earth's sphere from the Sun: within 0.9 of its radius.
  {
    const Vector3d earthHelio = Vector3d(earth->node()->localPosition()) - Vector3d(Universe::sun->node()->localPosition());
    const Vector3d p = earthHelio + Vector3d(0, 0, 0.8 * hill);
    const Vector3d vE(earth->calculateOrbitalSpeed());
    place(s, Universe::sun, p, vE);
    const Vector3d before(s->Px, s->Py, s->Pz);
    frame(kStep, s);
    ASSERT_EQ(s->getParent(), earth);
    const Vector3d geoAfter(s->Px, s->Py, s->Pz);
    const Vector3d geoBefore = before - earthHelio;
    const double j = glm::length(geoAfter - geoBefore);  // at rest relative to the Earth
    largestJump = std::max(largestJump, j);
    EXPECT_LT(j, 1e-7 * glm::length(before)) << "Sun to Earth";
    EXPECT_LT(glm::length(Vector3d(s->Vx, s->Vy, s->Vz)), 1.0);
  }
  // From the Earth into the Moon's sphere.
  {
    place(s, earth, {1e8, 0, 0}, {0, 0, 0});
    settle(s);
    const Vector3d moonGeo = Vector3d(moon->node()->localPosition()) - Vector3d(earth->node()->localPosition());
    const Vector3d off(0.5 * moon->realHillSphereRadius, 0, 0);
    const Vector3d vM(moon->calculateOrbitalSpeed());
    place(s, earth, moonGeo + off, vM);
    frame(kStep, s);
    ASSERT_EQ(s->getParent(), moon);
    const double j = glm::length(Vector3d(s->Px, s->Py, s->Pz) - off);
    largestJump = std::max(largestJump, j);
    EXPECT_LT(j, 1e-5 * glm::length(moonGeo)) << "Earth to Moon";
    EXPECT_LT(glm::length(Vector3d(s->Vx, s->Vy, s->Vz)), 1.0);
  }
  std::printf("largest position jump across a hand-over: %.3g m\n", largestJump);
}

TEST_F(FreeFlightTest, DragLowersOnlyOrbitsInsideTheAtmosphere) {
  SpaceObject* earth = Universe::earth;
  struct Row {
    double altitude;
    bool lowered;
  };
  // The atmosphere ends at 1.0156786 Earth radii, about 100 km up.
  for (const Row& row : std::vector<Row>{{90e3, true}, {150e3, false}, {2000e3, false}}) {
    SCOPED_TRACE(row.altitude);
    Spaceship* s = launch();
    const double r = earth->radius + row.altitude;
    place(s, earth, {r, 0, 0}, {0, 0, circular(earth, r)});
    FreeFlight::newOrbit(*s);
    const double a0 = semimajorAxis(s);
    float drag = 0;
    for (int i = 0; i < 30; ++i) {
      frame(10.0, s);
      drag = std::max(drag, s->atmosphericDrag);
    }
    const double a1 = semimajorAxis(s);
    if (row.lowered) {
      EXPECT_GT(drag, 0.0f);
      EXPECT_LT(a1, a0 - 1000.0);
    } else {
      EXPECT_EQ(drag, 0.0f);
      EXPECT_NEAR(a1, a0, 1e-4 * a0);
    }
  }
}

TEST_F(FreeFlightTest, OneGravityAlongTheNoseWhicheverWayTimeRuns) {
  Spaceship* s = launch();
  const Vector3 nose = glm::normalize(Vector3(1, 2, -2));
  for (double dt : {1.0, -1.0}) {
    SCOPED_TRACE(dt);
    toDeepSpace(s);
    s->usedDeltaV = 0;
    pointNose(s, nose);
    Globals.engineOn = true;
    for (int i = 0; i < 100; ++i) frame(dt, s);
    const Vector3d v(s->Vx, s->Vy, s->Vz);
    EXPECT_NEAR(glm::length(v), 980.665, 1e-3);
    EXPECT_NEAR(glm::dot(v / glm::length(v), Vector3d(nose)), 1.0, 1e-6);
    EXPECT_NEAR(s->usedDeltaV, 980.665, 1e-6);
  }
}

TEST_F(FreeFlightTest, TheBudgetEndsTheBurnExactlyExceptForTheRamjet) {
  Spaceship* s = launch();
  toDeepSpace(s);
  pointNose(s, Vector3(0, 0, 1));
  s->usedDeltaV = s->MaxDeltaV - 100;
  Globals.engineOn = Globals.engineAlwaysOn = true;
  frame(200.0 / 9.80665, s);  // a 200 m/s step
  EXPECT_NEAR(s->Vz, 100.0, 1e-6);
  EXPECT_DOUBLE_EQ(s->usedDeltaV, s->MaxDeltaV);
  EXPECT_FALSE(Globals.engineOn);
  EXPECT_FALSE(Globals.engineAlwaysOn);

  Spaceship* ramjet = launch(SpaceshipModelType::BussardRamjet);
  toDeepSpace(ramjet);
  pointNose(ramjet, Vector3(0, 0, 1));
  ramjet->usedDeltaV = ramjet->MaxDeltaV - 100;
  Globals.engineOn = true;
  frame(200.0 / 9.80665, ramjet);
  EXPECT_TRUE(Globals.engineOn);
}

TEST_F(FreeFlightTest, SpeedStaysBelowLightAndTheOnBoardClockRunsSlow) {
  Spaceship* s = launch(SpaceshipModelType::BussardRamjet);
  toDeepSpace(s);
  pointNose(s, Vector3(1, 0, 0));
  Globals.engineOn = true;
  // Months of 1 g in day-long steps.
  for (int i = 0; i < 600; ++i) {
    frame(86400.0, s);
    ASSERT_LT(s->vMag, kC);
    ASSERT_TRUE(std::isfinite(s->lorentzFactor));
  }
  EXPECT_FLOAT_EQ(s->vMag, 296794528.0f);
  EXPECT_NEAR(s->lorentzFactor, 7.09, 0.01);
  EXPECT_NEAR(Globals.lorentzFactor, s->lorentzFactor, 1e-9);

  Globals.engineOn = false;
  toDeepSpace(s, Vector3d(0.9 * kC, 0, 0));
  frame(1000.0, s);  // the factor of this speed takes effect from the next step
  const int64_t before = s->spaceshipDate.ticks;
  frame(1000.0, s);
  const double gamma = 1.0 / std::sqrt(1.0 - 0.81);
  EXPECT_NEAR(s->lorentzFactor, 2.294, 1e-3);
  EXPECT_NEAR(double(s->spaceshipDate.ticks - before), 1000.0e7 / gamma, 1e-6 * 1000.0e7 / gamma);
  EXPECT_NEAR(Globals.lengthContraction, 1.0 - 1.0 / gamma, 1e-6);
}

TEST_F(FreeFlightTest, PredictedPathIsThePathFlownOverOneOrbit) {
  Spaceship* s = launch();
  const double r = Universe::earth->radius + 500e3;
  const double vc = circular(Universe::earth, r);
  place(s, Universe::earth, {r, 0, 0}, {0, 0.3 * vc, 1.05 * vc});
  pointNose(s, glm::normalize(Vector3(0, 0.3f, 1.05f)));
  Globals.engineOn = true;
  frame(0.1, s);  // a short burn: a new orbit and its path
  Globals.engineOn = false;
  BasicTrajectory* path = FreeFlight::path(*s);
  ASSERT_TRUE(path && path->enabled());
  const std::vector<Vector3> ring = path->points3D;
  const SpaceObject* o = s->spaceshipObject;
  const double a = o->semimajorAxis;
  const double period = 2 * M_PI * std::sqrt(a * a * a / (double(Universe::earth->mass) * kG));
  auto distanceToRing = [&ring](Vector3d p) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
      const Vector3d A(ring[i]), B(ring[i + 1]);
      const double t = std::clamp(glm::dot(p - A, B - A) / glm::dot(B - A, B - A), 0.0, 1.0);
      best = std::min(best, glm::length(p - (A + t * (B - A))));
    }
    return best;
  };
  double worst = 0;
  Vector3d last(s->Px, s->Py, s->Pz);
  for (int i = 0; i < 200; ++i) {
    frame(period / 200, s);
    const Vector3d p(s->Px, s->Py, s->Pz);
    worst = std::max(worst, distanceToRing(p));
    // No jump at the change from integrating to coasting.
    EXPECT_LT(glm::length(p - last), 1.5 * glm::length(Vector3d(s->Vx, s->Vy, s->Vz)) * period / 200);
    last = p;
    // The marker vertex is the craft.
    ASSERT_GE(path->tempAngleIndex, 0);
    EXPECT_LT(glm::length(path->line->point(path->tempAngleIndex) - s->positionFromParent), 1.0f);
  }
  EXPECT_LT(worst, 1e-3 * a);
  std::printf("largest distance of the flown path from the predicted one: %.3g m (a = %.0f m)\n", worst, a);
}

TEST_F(FreeFlightTest, OpenPathsAreHiddenNearBodiesAndStraightBetweenStars) {
  Spaceship* s = launch();
  const double r = Universe::earth->radius + 500e3;
  place(s, Universe::earth, {r, 0, 0}, {0, 0, 2.0 * circular(Universe::earth, r)});  // hyperbolic
  pointNose(s, Vector3(0, 0, 1));
  Globals.engineOn = true;
  frame(0.1, s);
  ASSERT_TRUE(FreeFlight::path(*s));
  EXPECT_FALSE(FreeFlight::path(*s)->enabled());

  toDeepSpace(s, Vector3d(1e7, 0, 0));
  frame(1.0, s);
  BasicTrajectory* path = FreeFlight::path(*s);
  EXPECT_TRUE(path->enabled());
  const Vector3 first = path->line->point(0), last = path->line->point(path->NUMBER_ANGLES);
  EXPECT_NEAR(glm::length(Vector3d(last) - Vector3d(first)), 100 * 9.460731e15, 1e12);
  EXPECT_NEAR(glm::normalize(last - first).x, 1.0f, 1e-5f);
}

TEST_F(FreeFlightTest, ImpactStopsTheCraftOnTheSurfaceAndIsReportedOnce) {
  struct Row {
    double speed;
    const char* message;
  };
  for (const Row& row : std::vector<Row>{{-500, "Spaceship has crashed"}, {-0.5, "Spaceship has landed"}}) {
    SCOPED_TRACE(row.message);
    Spaceship* s = launch();
    const double R = Universe::earth->radius;
    place(s, Universe::earth, {0, R + 0.3, 0}, {0, row.speed, 0});
    Globals.newMessage = false;
    int messages = 0;
    for (int i = 0; i < 20; ++i) {
      frame(0.1, s);
      if (Globals.newMessage) {
        ++messages;
        EXPECT_EQ(Globals.newMessageText, row.message);
        Globals.newMessage = false;
      }
    }
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(FreeFlight::grounded(*s));
    EXPECT_NEAR(s->distanceFromParent, R, 1.0);
    EXPECT_NEAR(glm::length(Vector3d(s->Px, s->Py, s->Pz)), R, 1.0);
    EXPECT_FALSE(s->spaceshipModelObject->activeSelf());
    EXPECT_EQ(UniverseCamera::target(), Universe::earth);
    // It rides along with the Earth.
    const Vector3 rel = s->spaceshipModelObject->localPosition() - Universe::earth->node()->localPosition();
    EXPECT_NEAR(glm::length(rel), R, 200.0f);
  }
}

// The re-entry glow is as strong as the drag; the engine sound is heard from
// the followed craft only: in an atmosphere while burning or heated, louder
// with the air, and outside it only from the cockpit.
TEST_F(FreeFlightTest, GlowAndEngineSoundInTheAir) {
  SpaceObject* earth = Universe::earth;
  const double R = earth->radius;
  Globals.soundEnabled = true;
  struct Row {
    const char* name;
    double altitude, speed;  // m, m/s (horizontal)
    bool engine, cockpit, followed;
    bool glow, sound;
  };
  const Row rows[] = {
      {"fast through the upper air", 60e3, 7800, false, false, true, true, true},
      {"burning low in the air, slowly (a glow as faint as the drag)", 20e3, 0, true, false, true, true, true},
      {"coasting above the air", 400e3, 7700, false, false, true, false, false},
      {"burning above the air", 400e3, 7700, true, false, true, false, false},
      {"burning above the air, heard from the cockpit", 400e3, 7700, true, true, true, false, true},
      {"fast through the air, camera elsewhere", 60e3, 7800, false, false, false, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Spaceship* s = launch();
    auto* model = s->spaceshipModelObject->getComponent<SpaceshipAnimation>();
    auto* anim = s->spaceshipModelObject->getComponent<FreeFlightAnimation>();
    ASSERT_TRUE(model && anim && model->engineSound && model->atmosphericEntry);
    const double r = R + row.altitude;
    place(s, earth, {r, 0, 0}, {0, 0, row.speed});
    pointNose(s, Vector3(1, 0, 0));
    Globals.engineOn = row.engine;
    Globals.cockpitMode = row.cockpit;
    frame(0.01, s);
    if (!row.followed) UniverseCamera::setNewTarget(earth->node());
    anim->update();
    EXPECT_EQ(model->atmosphericEntry->isPlaying(), row.glow);
    if (row.glow) {
      EXPECT_FLOAT_EQ(model->atmosphericEntry->startColor.a, s->atmosphericDrag);
    }
    EXPECT_EQ(model->engineSound->isPlaying(), row.sound);
    if (row.sound && row.cockpit) {
      EXPECT_FLOAT_EQ(model->engineSound->volume, 0.4f);
    }
    if (row.sound && row.engine && !row.cockpit) {
      // Loudness of the air at that height: 1 on the ground, 0 at the top of the atmosphere.
      const double q = (r / R - 1.0) / -0.015678644 + 1.0;
      EXPECT_NEAR(model->engineSound->volume, std::min(1.0, q), 1e-4);
    }
    if (!row.followed) UniverseCamera::setNewTarget(s->spaceshipModelObject);
    // Coasting out of the air, engine off: both end with the next frame.
    place(s, earth, {R + 400e3, 0, 0}, {0, 0, 7700});
    Globals.engineOn = false;
    frame(0.01, s);
    anim->update();
    EXPECT_FALSE(model->engineSound->isPlaying());
    EXPECT_FALSE(model->atmosphericEntry->isPlaying());
    // Once the craft rests on the ground it is silent and cold.
    place(s, earth, {R + 1.0, 0, 0}, {-50, 0, 0});
    Globals.engineOn = row.engine;
    for (int i = 0; i < 3; ++i) frame(0.1, s);
    ASSERT_TRUE(FreeFlight::grounded(*s));
    anim->update();
    EXPECT_FALSE(model->engineSound->isPlaying());
    EXPECT_FALSE(model->atmosphericEntry->isPlaying());
  }
  Globals.cockpitMode = false;
}

TEST_F(FreeFlightTest, AttitudeModesPointTheNose) {
  Spaceship* s = launch();
  const double r = Universe::earth->radius + 400e3;
  place(s, Universe::earth, {r, 0, 0}, {0, 0, circular(Universe::earth, r)});
  s->destinationObject = moon;
  Universe::centerAroundTarget(s->spaceshipObject->node());
  const Vector3 toMoon = glm::normalize(moon->node()->localPosition() - s->spaceshipModelObject->localPosition());
  struct Row {
    D mode;
    Vector3 want;
  };
  // Moving along +z at +x from the Earth: w = v x r = +y.
  for (const Row& row : std::vector<Row>{{D::Forward, {0, 0, 1}},
                                         {D::Backward, {0, 0, -1}},
                                         {D::Inward, toMoon},
                                         {D::Outward, -toMoon},
                                         {D::Normal, {0, 1, 0}},
                                         {D::Antinormal, {0, -1, 0}},
                                         {D::CounterClockwise, {0, 0, 1}},
                                         {D::Clockwise, {0, 0, -1}}}) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    s->freeFlightLockedDirection = row.mode;
    Vector3 d;
    ASSERT_TRUE(FreeFlightAnimation::wantedDirection(*s, d));
    EXPECT_LT(glm::length(d - row.want), 1e-4f);
    // The turned model's nose, which the engine pushes along, is that direction.
    float pitch, yaw;
    FreeFlightAnimation::anglesOf(d, pitch, yaw);
    EXPECT_LT(glm::length(FreeFlightAnimation::noseOf(pitch, yaw) - d), 1e-4f);
    s->spaceshipModelObject->setRotation(FreeFlightAnimation::rotationTo(FreeFlightAnimation::noseOf(pitch, yaw)));
    EXPECT_LT(glm::length(glm::normalize(s->spaceshipModelObject->forward()) - d), 1e-4f);
  }
  // Radial motion: the normal falls back to one built from the world's up.
  place(s, Universe::earth, {r, 0, 0}, {1000, 0, 0});
  s->freeFlightLockedDirection = D::Normal;
  Vector3 d;
  ASSERT_TRUE(FreeFlightAnimation::wantedDirection(*s, d));
  EXPECT_NEAR(glm::length(d), 1.0f, 1e-5f);
  s->freeFlightLockedDirection = D::Locked;
  EXPECT_FALSE(FreeFlightAnimation::wantedDirection(*s, d));
}

TEST_F(FreeFlightTest, SmoothTurnTakesTheShortWayAndStopsWithTime) {
  Spaceship* s = launch();
  auto* anim = s->spaceshipModelObject->getComponent<FreeFlightAnimation>();
  ASSERT_TRUE(anim);
  const double r = Universe::earth->radius + 400e3;
  place(s, Universe::earth, {r, 0, 0}, {0, 0, circular(Universe::earth, r)});
  s->freeFlightLockedDirection = D::Forward;
  float wantedPitch, wantedYaw;
  FreeFlightAnimation::anglesOf(Vector3(0, 0, 1), wantedPitch, wantedYaw);
  Globals.timeScale = 0;
  anim->pitch = 10;
  anim->yaw = 5;
  anim->animateFreeFlightSpaceship();
  EXPECT_FLOAT_EQ(anim->yaw, 5.0f);  // time stopped: no turn
  Globals.timeScale = 1000000;
  anim->animateFreeFlightSpaceship();
  EXPECT_NEAR(anim->pitch, wantedPitch, 1e-3f);
  EXPECT_NEAR(std::remainder(anim->yaw - wantedYaw, 360.0f), 0.0f, 1e-3f);
  // From 170 to a wanted -170 (here: wanted yaw shifted) goes through 180.
  Globals.timeScale = 1;
  Globals.fps = 100;
  s->rotationSpeed = 10;  // k = 0.1
  anim->yaw = wantedYaw + 340.0f;
  anim->animateFreeFlightSpaceship();
  EXPECT_NEAR(anim->yaw, wantedYaw + 340.0f + 2.0f, 1e-2f);
}

// The turning speed is sqrt(8.65e5 / M), M the mass of the stages the type's
// row names (empty + fuel of each, from the stage templates), not of every
// module it carries.
TEST_F(FreeFlightTest, TurningSpeedFollowsEachTypesMassRow) {
  using T = SpaceshipModelType;
  struct Row {
    T type;
    std::vector<int> modules;  // S-indices counted once each (-1: the lander)
    int coreCopies;            // extra copies of S0 (the Falcon Heavy's side boosters)
    bool payloadOfS0;
  };
  const std::vector<Row> rows = {
      {T::STS, {0, -1}, 0, false},           {T::FalconHeavy, {0, 1, 2}, 2, false},
      {T::NuclearFerry, {0, 1, 2, -1}, 0, false}, {T::LewisIonRocket, {0}, 0, true},
      {T::ProjectOrion, {0, 1, 3}, 0, false}, {T::ProjectDaedalus, {0, 1}, 0, false},
      {T::AntimatterRocket, {0, 1, 2}, 0, false}, {T::BussardRamjet, {0}, 0, false}};
  for (const Row& row : rows) {
    const SpaceshipList::Stages st = fleet->freeFlightStages(row.type);
    auto rec = [&](int i) {
      const Node* n = i < 0 ? st.lander : st.spaceshipModules.at(static_cast<size_t>(i));
      const auto* c = n ? n->getComponent<SpaceshipComponent>() : nullptr;
      EXPECT_TRUE(c) << static_cast<int>(row.type) << " stage " << i;
      return c;
    };
    double M = 0;
    for (int i : row.modules)
      if (const auto* c = rec(i)) M += double(c->emptyMass) + c->fuelMass;
    if (const auto* c = rec(0)) {
      M += row.coreCopies * (double(c->emptyMass) + c->fuelMass);
      if (row.payloadOfS0) M += c->payloadMass;
    }
    ASSERT_GT(M, 0) << static_cast<int>(row.type);
    Spaceship* s = launch(row.type);
    EXPECT_NEAR(s->rotationSpeed, std::sqrt(8.65e5 / M), 1e-6 * std::sqrt(8.65e5 / M)) << static_cast<int>(row.type);
  }
}

// The Lewis ion rocket's habitation ring turns, 50 degrees a simulated
// second, while it flies freely; the rest of the craft does not.
TEST_F(FreeFlightTest, TheLewisRingSpinsInFreeFlight) {
  Spaceship* s = launch(SpaceshipModelType::LewisIonRocket);
  auto* model = s->spaceshipModelObject->getComponent<SpaceshipAnimation>();
  auto* anim = s->spaceshipModelObject->getComponent<FreeFlightAnimation>();
  ASSERT_TRUE(model && anim && model->spaceshipModules.size() >= 2);
  const Quaternion ring0 = model->spaceshipModules[1]->localRotation();
  const Quaternion main0 = model->spaceshipModules[0]->localRotation();
  Globals.timeIncrement = static_cast<int64_t>(0.5 * 1e7);
  anim->animateFreeFlightSpaceship();
  const Quaternion turn = glm::inverse(ring0) * model->spaceshipModules[1]->localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), 25.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(glm::axis(turn).z), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(main0) * model->spaceshipModules[0]->localRotation())), 0.0f, 1e-3f);
}

TEST_F(FreeFlightTest, TapPicksOnlyBodiesAsTheTarget) {
  Spaceship* s = launch();
  Spaceship* other = launch();
  FreeFlight::setDestination(other->spaceshipObject, moon->node());
  EXPECT_EQ(other->destinationObject, moon);
  FreeFlight::setDestination(other->spaceshipObject, s->spaceshipModelObject);  // a craft
  FreeFlight::setDestination(other->spaceshipObject, Universe::observableUniverse);  // no body
  FreeFlight::setDestination(other->spaceshipObject, nullptr);  // gone
  EXPECT_EQ(other->destinationObject, moon);
  FreeFlight::setDestination(moon, Universe::earth->node());  // not a craft
}

TEST_F(FreeFlightTest, EngineCommands) {
  auto n = std::make_unique<Node>("manager");
  auto* m = n->addComponent<SpaceshipManager>();
  struct Step {
    const char* action;
    bool engineOn, alwaysOn;
  };
  const std::vector<Step> steps = {{"press", true, false},   {"release", false, false}, {"switch", true, true},
                                   {"release", true, true},  {"press", true, true},     {"switch", false, false},
                                   {"press", true, false}};
  for (const Step& st : steps) {
    const std::string a = st.action;
    if (a == "press") m->ActivateEngine(true);
    if (a == "release") m->ActivateEngine(false);
    if (a == "switch") m->SwitchEngineAlwaysOn();
    EXPECT_EQ(Globals.engineOn, st.engineOn) << a;
    EXPECT_EQ(Globals.engineAlwaysOn, st.alwaysOn) << a;
  }
  UniverseCamera::pin(Universe::earth, 1e7f);
  const int before = fleet->nSpaceships;
  m->launchFreeFlightOrion();
  ASSERT_EQ(fleet->nSpaceships, before + 1);
  EXPECT_EQ(fleet->spaceship(before)->spaceshipModelType, SpaceshipModelType::ProjectOrion);
}

TEST(BasicTrajectoryTest, VertexCountFollowsTheDetailSetting) {
  EXPECT_EQ(BasicTrajectory::anglesFor(static_cast<int>(ConfigDetail::Low)), 120);
  EXPECT_EQ(BasicTrajectory::anglesFor(static_cast<int>(ConfigDetail::Medium)), 180);
  EXPECT_EQ(BasicTrajectory::anglesFor(static_cast<int>(ConfigDetail::High)), 240);
}
}  // namespace
