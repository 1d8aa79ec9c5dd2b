// Static body formulas: Kepler's equation, Hill spheres, star colour and the
// magnitude correction; and the stored single-precision constants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "universe/Constants.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Utils.h"

TEST(KeplerEquation, ZeroEccentricityReturnsTheMeanAnomalyExactly) {
  for (double M : {0.0, 0.1, 1.0, 3.14159, -2.5, 100.0}) EXPECT_EQ(Utils::calculateEccentricAnomaly(M, 0.0), M);
}

TEST(KeplerEquation, SixNewtonStepsSolveHighEccentricity) {
  struct Case {
    double M, e;
  };
  for (const Case c : {Case{0.1, 0.9}, Case{1.0, 0.5}, Case{3.0, 0.0167}, Case{-2.0, 0.7}, Case{5.5, 0.2}}) {
    const double E = Utils::calculateEccentricAnomaly(c.M, c.e);
    EXPECT_NEAR(E - c.e * std::sin(E) - c.M, 0.0, 1e-11) << "M " << c.M << " e " << c.e;
  }
  EXPECT_NEAR(Utils::calculateEccentricAnomaly(0.1, 0.9), 0.63084352756, 1e-10);
}

namespace {
SpaceObject makeBody(spaceObjectType type, float mass, float radius, double a, double e) {
  SpaceObject so;
  so.objectType = type;
  so.mass = mass;
  so.radius = radius;
  so.semimajorAxis = a;
  so.eccentricity = e;
  return so;
}
}  // namespace

TEST(HillSphere, CapsAndFloorsByRadius) {
  // q = (m / 3M)^(1/3) = 0.1 for m / M = 0.003.
  SpaceObject parent = makeBody(spaceObjectType::PLANET, 1e24f, 1e6f, 0, 0);
  struct Case {
    spaceObjectType type;
    double a, e;
    float radius;
    double hill, realHill;
  };
  const Case cases[] = {
      // formula gives 300 radii: capped at 240 radii, the real sphere is not capped
      {spaceObjectType::SATELLITE, 3000.0 * 1e4, 0.0, 1e4f, 240.0 * 1e4, 300.0 * 1e4},
      // a star is never capped
      {spaceObjectType::STAR, 3000.0 * 1e4, 0.0, 1e4f, 300.0 * 1e4, 300.0 * 1e4},
      // formula gives 1 radius: floors of 1.1 and 1.4 radii
      {spaceObjectType::PLANET, 10.0 * 1e4, 0.0, 1e4f, 1.1 * 1e4, 1.4 * 1e4},
      // periapsis distance a (1 - e) is used
      {spaceObjectType::PLANET, 1e9, 0.5, 1e6f, 0.5e8, 0.5e8},
  };
  for (const Case& c : cases) {
    SpaceObject target = makeBody(c.type, 3e21f, c.radius, c.a, c.e);
    EXPECT_NEAR(Utils::calculateHillSphere(&parent, &target), c.hill, c.hill * 1e-6);
    EXPECT_NEAR(Utils::calculateRealHillSphere(&parent, &target), c.realHill, c.realHill * 1e-6);
  }
}

TEST(StarColor, SunIsSlightlyYellowishWhite) {
  const Color c = Utils::getStarColor(5778.0f, 1.0f);
  EXPECT_FLOAT_EQ(c.r * 255.0f, 255.0f);
  EXPECT_NEAR(c.g * 255.0f, 244.8f, 0.05f);
  EXPECT_NEAR(c.b * 255.0f, 240.5f, 0.05f);
  EXPECT_EQ(c.a, 1.0f);
}

TEST(StarColor, ChannelsFollowTheTemperatureScale) {
  struct Case {
    float tPrime;  // temperature x 0.10352
    float r, g, b;
  };
  const Case cases[] = {
      {100, 255, 140, 55},    {300, 255, 200, 127.5},  {450, 255, 217.5, 175}, {600, 255, 245, 241},
      {825, 220, 225, 255},   {3000, 165, 182.5, 255}, {6000, 144, 156.25, 255},  {20000, 144, 115, 255},
  };
  for (const Case& c : cases) {
    const Color col = Utils::getStarColor(c.tPrime / 0.10352f, 1.0f);
    EXPECT_NEAR(col.r * 255.0f, c.r, 0.05f) << c.tPrime;
    EXPECT_NEAR(col.g * 255.0f, c.g, 0.05f) << c.tPrime;
    EXPECT_NEAR(col.b * 255.0f, c.b, 0.05f) << c.tPrime;
  }
  // The Doppler factor scales the temperature.
  EXPECT_EQ(Utils::getStarColor(5778.0f, 2.0f), Utils::getStarColor(11556.0f, 1.0f));
}

TEST(MagnitudeCorrection, ParabolaNearThePeakLinearOutside) {
  struct Case {
    float fpeak, value;
  };
  for (const Case c : {Case{600, 0}, Case{800, 1}, Case{400, 1}, Case{1200, 1.24f}, Case{700, 0.25f},
                       Case{500, 0.25f}, Case{0, 7}})
    EXPECT_NEAR(Utils::calculateMagnitudeCorrection(c.fpeak), c.value, 1e-5f) << c.fpeak;
}

TEST(SharedState, StoredSinglePrecisionValuesAndInitialGlobals) {
  EXPECT_EQ(Constants::AU, 149599993856.0f);
  EXPECT_EQ(Constants::Rsun, 696342016.0f);
  EXPECT_EQ(Constants::ly, 9460730621329408.0f);
  EXPECT_EQ(Constants::c, 299792448.0f);
  EXPECT_EQ(Constants::InterstellarSpace, 149599985598464.0f);
  EXPECT_EQ(Constants::secondsToTicks, 10000000);

  Globals.timeScale = 1000;
  Globals.config_trajectory = 0;
  Globals.newMessageText = std::string(3, 'x');
  resetGlobals();
  EXPECT_EQ(Globals.timeScale, 1);
  EXPECT_EQ(Globals.timeDirection, 1);
  EXPECT_EQ(Globals.brigtestObjectMagnitude, 12.0f);
  EXPECT_EQ(Globals.config_trajectory, static_cast<int32_t>(ConfigDetail::High));
  EXPECT_TRUE(Globals.newMessageText.empty());
  EXPECT_EQ(Globals.epochStart, DateTime(2000, 1, 1));
  EXPECT_EQ(Globals.nextLaunchWindowDate, DateTime::MinValue());
  EXPECT_EQ(Globals.selectedLagrangePoint, LagrangePoint::None);
  EXPECT_EQ(Globals.lorentzFactor, 1.0);
}
