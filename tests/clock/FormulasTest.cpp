#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Node.h"
#include "platform/render/Render.h"
#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/Utils.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kAU = 149597870700.0;

double wrap(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a > kPi) a -= 2 * kPi;
  if (a <= -kPi) a += 2 * kPi;
  return a;
}

// A small star system in the registry: one star with circular, coplanar
// planets, set up by hand (angles in radians, masses in kg), no scene file.
class SystemFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    Universe::reset();
    Globals.date = DateTime(2026, 12, 23);
    sunNode = std::make_unique<Node>("Sun");
    sun = sunNode->addComponent<SpaceObject>();
    sun->objectType = spaceObjectType::STAR;
    sun->mass = Constants::Msun;
    sun->radius = Constants::Rsun;
    sun->setIndex(0, 0, -1, -1);
  }
  void TearDown() override { Universe::reset(); }

  SpaceObject* addBody(const char* name, spaceObjectType type, SpaceObject* parent, double a, double periodDays,
                       double meanAnomalyDeg) {
    nodes.push_back(std::make_unique<Node>(name));
    SpaceObject* b = nodes.back()->addComponent<SpaceObject>();
    b->objectType = type;
    b->parentSpaceObject = parent;
    b->semimajorAxis = a;
    b->translationPeriod = periodDays;
    b->setTranslationW(periodDays);
    b->translationPeriodMilliseconds = 0;
    b->meanAnomaly2000 = meanAnomalyDeg * kPi / 180.0;
    b->radius = 6.4e6f;
    b->mass = 6e24f;
    b->realHillSphereRadius = 1.5e9;
    b->hillSphereRadius = 1.5e9;
    b->calculatePositionAndUpdate(Globals.date);
    return b;
  }

  // Registers the planets of star 0 of system 0 (flat numbers = own numbers).
  void registerSystem(std::initializer_list<SpaceObject*> planets) {
    SolarSystem sys;
    sys.name = "Test";
    sys.nstars = 1;
    Star star;
    star.starObject = sunNode.get();
    star.starComponent = sun;
    int16_t p = 0;
    for (SpaceObject* body : planets) {
      body->setIndex(0, 0, p++, -1);
      Planet planet;
      planet.planetObject = body->node();
      planet.planetObjectComponent = body;
      star.planets.push_back(planet);
    }
    star.nplanets = p;
    sun->nChildren = p;
    sys.stars.push_back(star);
    Universe::solarSystems = {sys};
    Universe::nSolarSystems = 1;
  }

  std::unique_ptr<Node> sunNode;
  SpaceObject* sun = nullptr;
  std::vector<std::unique_ptr<Node>> nodes;
};

}  // namespace

TEST(Formulas, VectorsTemperaturesAndSmoothing) {
  const Vector3 x(1, 0, 0), z(0, 0, 1);
  EXPECT_NEAR(Utils::calculateVectorAngle(x, z), -kPi / 2, 1e-9);
  EXPECT_NEAR(Utils::calculateVectorAngle(z, x), kPi / 2, 1e-9);
  EXPECT_NEAR(Utils::calculateVectorAngle(x, -x), kPi, 1e-9);
  EXPECT_NEAR(Utils::calculateVectorAngle(x, Vector3(3, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(Utils::distanceFromPointToLine(Vector3(2, 5, 0), Vector3(0, 0, 0), Vector3(1, 0, 0)), 5.0, 1e-6);
  EXPECT_NEAR(Utils::asinh(1.0), std::asinh(1.0), 1e-12);
  EXPECT_FLOAT_EQ(Utils::kelvinToCelsius(273.15f), 0.0f);
  EXPECT_FLOAT_EQ(Utils::kelvinToFahrenheit(0.0f), -459.67f);
  resetGlobals();
  Globals.fps = 50.0f;
  EXPECT_FLOAT_EQ(Utils::updateValueSlowly(0.0f, 10.0f, 1.0f), 1.0f);
}

TEST(Formulas, BlinkingTable) {
  Utils::blinkingTime = 0;
  Utils::initBlinkingValues();
  EXPECT_FLOAT_EQ(Utils::getBlinkingValue(0), 1.5f);
  EXPECT_GT(Utils::blinkingValues[22], 2.99f);
  EXPECT_LT(Utils::blinkingValues[22], 3.0f);
  EXPECT_FLOAT_EQ(Utils::blinkingValues[22], Utils::blinkingValues[23]);
  for (float v : Utils::blinkingValues) EXPECT_LE(v, Utils::blinkingValues[22]);
  Utils::updateBlinkingTime();
  EXPECT_FLOAT_EQ(Utils::getBlinkingValue(0), Utils::blinkingValues[1]);
  EXPECT_FLOAT_EQ(Utils::getBlinkingValue(89), Utils::blinkingValues[0]);
  // Negative and 16-bit-wrapping phase shifts stay inside the table.
  EXPECT_FLOAT_EQ(Utils::getBlinkingValue(-2), Utils::blinkingValues[89]);
  EXPECT_FLOAT_EQ(Utils::getBlinkingValue(65536 + 5), Utils::blinkingValues[6]);
  for (int i = 0; i < 89; ++i) Utils::updateBlinkingTime();
  EXPECT_EQ(Utils::blinkingTime, 0);
}

TEST_F(SystemFixture, OrbitAltitudeLimits) {
  SpaceObject* planet = addBody("Planet", spaceObjectType::PLANET, sun, kAU, 365.25, 0);
  planet->radius = 1e6f;
  planet->hillSphereRadius = 1e9;  // half of it is far above 8 radii
  planet->rotationPeriod = 0;      // no stationary orbit
  registerSystem({planet});
  EXPECT_TRUE(std::isinf(Utils::geostationaryAltitude(planet)));
  EXPECT_DOUBLE_EQ(Utils::maxOrbitAltitude(planet), 8e6);

  // A first moon at 12 radii caps the orbit at half its semi-major axis,
  // compared directly with the altitude (6 radii, not 6 radii minus one).
  SpaceObject* moon = addBody("Moon", spaceObjectType::SATELLITE, planet, 1.2e7, 10, 0);
  Planet& record = Universe::solarSystems[0].stars[0].planets[0];
  Satellite s;
  s.satelliteObject = moon->node();
  s.satelliteObjectComponent = moon;
  record.satellites.push_back(s);
  record.nsatellites = 1;
  planet->nChildren = 1;
  EXPECT_DOUBLE_EQ(Utils::maxOrbitAltitude(planet), 6e6);
  // Not a planet: the moon bound does not apply, and the lower bound of half a radius holds.
  moon->radius = 1e6f;
  moon->hillSphereRadius = 1e6;
  EXPECT_DOUBLE_EQ(Utils::maxOrbitAltitude(moon), 5e5);

  // An Earth-like rotation gives the familiar stationary orbit, which then caps the limit.
  planet->mass = 5.9736e24f;
  planet->radius = 6378100.0f;
  planet->rotationPeriod = 0.99726968;
  EXPECT_NEAR(Utils::geostationaryAltitude(planet), 35786e3, 5e3);
  planet->hillSphereRadius = 3e9;
  record.satellites.clear();
  record.nsatellites = 0;
  EXPECT_NEAR(Utils::maxOrbitAltitude(planet), Utils::geostationaryAltitude(planet), 1e-6);
  planet->atmosphericPressure = -1.0f;  // negative: no stationary bound
  EXPECT_DOUBLE_EQ(Utils::maxOrbitAltitude(planet), 8.0 * 6378100.0);
}

TEST_F(SystemFixture, HohmannAndLaunchWaitOfADesignedMission) {
  SpaceObject* earth = addBody("Earth", spaceObjectType::PLANET, sun, kAU, 365.256, 0);
  SpaceObject* mars = addBody("Mars", spaceObjectType::PLANET, sun, 1.523679 * kAU, 686.98, 0);
  // Earth to Mars takes about 259 days.
  EXPECT_NEAR(Utils::calculateHohmannTransferTime(sun, earth, mars) / 86400.0, 258.9, 0.5);

  // Hand-worked case: both at longitude 0, n_o = 1e-10 and n_d = 2e-10 rad/ms.
  earth->meanAnomaly = mars->meanAnomaly = 0;
  earth->translation_w = 1e-10;
  mars->translation_w = 2e-10;
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars, 0.0, 0.0, 0.0, 1.0), 31415926535);
  // A launch 4e7 s after lift-off makes the wait negative: one synodic period is added.
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars, 0.0, 4e7, 0.0, 1.0), 54247779606);
  // The same with the origin faster than the destination (n_d - n_o < 0).
  earth->translation_w = 2e-10;
  mars->translation_w = 1e-10;
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars, 0.0, 0.0, 0.0, 1.0), 31415926536);

  // Bodies that move together never change phase: no wait helps, none is asked.
  earth->translation_w = mars->translation_w = 1e-10;
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars, 1e7, 100.0, 0.3, 1.0), 0);
  earth->translation_w = mars->translation_w = 0;  // neither has an orbital period
  EXPECT_EQ(Utils::calculateLaunchWaitTime(earth, mars, 1e7, 100.0, 0.3, 1.0), 0);
}

TEST_F(SystemFixture, HohmannWindowBetweenTwoPlanets) {
  SpaceObject* earth = addBody("Earth", spaceObjectType::PLANET, sun, kAU, 365.256, 100);
  SpaceObject* mars = addBody("Mars", spaceObjectType::PLANET, sun, 1.523679 * kAU, 686.98, 10);
  const int64_t w = Utils::calculateLaunchWaitTime(earth, mars);
  const double synodicMs = 2 * kPi / (earth->translation_w - mars->translation_w);
  ASSERT_GE(w, 0);
  EXPECT_LT(w, synodicMs);
  // Leaving after w, the craft arrives where Mars is half a turn later.
  const DateTime depart = Globals.date.addTicks(w * 10000);
  const double transferMs = Utils::calculateHohmannTransferTime(sun, earth, mars) * 1000.0;
  const DateTime arrive = depart.addTicks(static_cast<int64_t>(transferMs) * 10000);
  const double phase = wrap(mars->calculateTrueAnomaly(arrive) - earth->calculateTrueAnomaly(depart));
  EXPECT_NEAR(std::fabs(phase), kPi, 0.03);
}

TEST_F(SystemFixture, HohmannWindowIsNoneWhenThePhaseNeverChanges) {
  SpaceObject* a = addBody("A", spaceObjectType::PLANET, sun, kAU, 365.0, 0);
  SpaceObject* b = addBody("B", spaceObjectType::PLANET, sun, kAU, 365.0, 90);  // co-orbital
  EXPECT_EQ(Utils::calculateLaunchWaitTime(a, b), Utils::NoLaunchWindow);
  SpaceObject* c = addBody("C", spaceObjectType::PLANET, sun, 2 * kAU, 0.0, 0);
  SpaceObject* d = addBody("D", spaceObjectType::PLANET, sun, 3 * kAU, 0.0, 0);
  EXPECT_EQ(Utils::calculateLaunchWaitTime(c, d), Utils::NoLaunchWindow);  // no orbital periods
  sun->mass = 0;  // nothing to orbit
  EXPECT_EQ(Utils::calculateLaunchWaitTime(a, c), Utils::NoLaunchWindow);
}

TEST_F(SystemFixture, NextLaunchWindowPicksTheSoonestSibling) {
  SpaceObject* venus = addBody("Venus", spaceObjectType::PLANET, sun, 0.723 * kAU, 224.7, 50);
  SpaceObject* earth = addBody("Earth", spaceObjectType::PLANET, sun, kAU, 365.256, 100);
  SpaceObject* mars = addBody("Mars", spaceObjectType::PLANET, sun, 1.523679 * kAU, 686.98, 10);
  registerSystem({venus, earth, mars});

  const int64_t toVenus = Utils::calculateLaunchWaitTime(earth, venus);
  const int64_t toMars = Utils::calculateLaunchWaitTime(earth, mars);
  Utils::calculateNextLaunchWindow(earth);
  const bool venusFirst = toVenus < toMars;
  EXPECT_EQ(Globals.nextLaunchWindowDate, Globals.date.addTicks(std::min(toVenus, toMars) * 10000));
  EXPECT_EQ(Globals.nextLaunchWindowEnd - Globals.nextLaunchWindowDate, 60 * DateTime::TicksPerSecond);
  // The displayed (translated) name of the destination follows the side of the transfer.
  EXPECT_EQ(Globals.launchWindowDestination,
            venusFirst ? "L1 到 " + venus->displayName() : "L2 到 " + mars->displayName());

  // A label still in English (its body has not run a frame since it was set,
  // as at start-up) names the destination in Chinese all the same; one that
  // is no key of the dictionary stays as it is.
  const bool venusSide = venusFirst;
  SpaceObject* destination = venusSide ? venus : mars;
  const std::string side = venusSide ? "L1 到 " : "L2 到 ";
  Node label("Label");
  TextLabel* text = label.addComponent<TextLabel>();
  destination->label = &label;
  for (const auto& [shown, expected] : std::vector<std::pair<std::string, std::string>>{
           {venusSide ? "Venus" : "Mars", venusSide ? "金星" : "火星"},
           {venusSide ? "金星" : "火星", venusSide ? "金星" : "火星"},
           {"mars", "mars"}}) {
    text->text = shown;
    Utils::calculateNextLaunchWindow(earth);
    EXPECT_EQ(Globals.launchWindowDestination, side + expected) << shown;
  }
  destination->label = nullptr;

  // Stars and star systems have no launch window; neither has a lone planet.
  Utils::calculateNextLaunchWindow(sun);
  EXPECT_EQ(Globals.nextLaunchWindowDate, DateTime::MinValue());
  EXPECT_EQ(Globals.nextLaunchWindowEnd, DateTime::MinValue());
  EXPECT_TRUE(Globals.launchWindowDestination.empty());
  registerSystem({earth});
  Utils::calculateNextLaunchWindow(earth);
  EXPECT_EQ(Globals.nextLaunchWindowDate, DateTime::MinValue());
  EXPECT_TRUE(Globals.launchWindowDestination.empty());
}
