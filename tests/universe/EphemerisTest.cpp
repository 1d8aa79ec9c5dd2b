// The planets and the Moon from the IAU library's series: the time scales,
// the Earth against the library's own high-accuracy Earth, the hand-over to
// the Kepler orbits outside 1000-3000 without a jump, and the osculating
// elements every reader of the orbit gets.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <string>

#include "support/LoadedUniverse.h"
#include "universe/BodyRotation.h"
#include "universe/DateTime.h"
#include "universe/Ephemeris.h"
#include "universe/Globals.h"
#include "universe/SpaceSurface.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"
#include "platform/core/Node.h"

namespace {

constexpr double kAU = 1.495978707e11;
constexpr int64_t kMinute = 60000;

int64_t ms(const DateTime& d) { return d.ticks / DateTime::TicksPerMillisecond; }
// The simulation millisecond of a decimal year, as the hand-over counts years.
int64_t msOfYear(double y) { return static_cast<int64_t>((y - 1.0) * 365.2425 * 86400000.0); }

class Ephemerides : public LoadedUniverse {};

TEST(EphemerisTime, TerrestrialTimeFromLeapSecondsAndDeltaT) {
  struct Case {
    DateTime date;
    double seconds, tolerance;
  };
  const Case cases[] = {
      {DateTime(2000, 1, 1), 64.184, 1e-9},       // 32 leap seconds + 32.184
      {DateTime(2017, 6, 1), 69.184, 1e-9},       // 37 leap seconds
      {DateTime(1972, 7, 1), 43.184, 1e-9},       // the first leap second in force
      {DateTime(1900, 1, 1), -2.79, 0.5},         // Delta T polynomial, joined to the table at 1960
      {DateTime(1700, 1, 1), 8.83, 0.5},
      {DateTime(1000, 1, 1), 1574.2, 1.0},
      {DateTime(100, 1, 1), 10583.6 - 1014.41 + 33.78311 - 5.952053 - 0.1798452 + 0.022174192 + 0.0090316521, 1.0},
      {DateTime(2500, 1, 1), -20.0 + 32.0 * 6.8 * 6.8, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Ephemeris::terrestrialMinusUtc(ms(c.date)), c.seconds, c.tolerance) << c.date.toIsoString();
  // Where the table starts and ends the scale does not jump.
  for (const DateTime d : {DateTime(1960, 1, 1), DateTime(2027, 1, 1)}) {
    const double before = Ephemeris::terrestrialMinusUtc(ms(d) - 1), after = Ephemeris::terrestrialMinusUtc(ms(d));
    EXPECT_NEAR(after, before, 1e-3) << d.toIsoString();
  }
}

// The series' Earth against eraEpv00 (the library's own fit to the JPL
// ephemeris, twenty times the cost): a few thousand kilometres at most.
TEST(EphemerisEarth, AgreesWithTheLibrarysHighAccuracyEarth) {
  for (const int year : {1000, 1500, 1900, 2000, 2027, 2500, 2999}) {
    const int64_t t = ms(DateTime(year, 3, 1));
    double jd1, jd2, pvh[2][3], pvb[2][3];
    Ephemeris::julianDateTT(t, jd1, jd2);
    eraEpv00(jd1, jd2, pvh, pvb);
    const Vector3d ref = Utils::universeFromEquatorialJ2000(Vector3d(pvh[0][0], pvh[0][1], pvh[0][2])) * kAU;
    const Ephemeris::State s = Ephemeris::seriesState(OrbitSeries::Earth, t);
    EXPECT_LT(glm::length(s.position - ref) / glm::length(ref), 2e-5) << year;
    const Vector3d refV =
        Utils::universeFromEquatorialJ2000(Vector3d(pvh[1][0], pvh[1][1], pvh[1][2])) * (kAU / 86400.0);
    EXPECT_LT(glm::length(s.velocity - refV), 2.0) << year;  // m/s of about 30 000
  }
}

// Every series body, across both ends of the hand-over and the two ends of
// the leap-second table: the place moves by its own motion from one minute to
// the next and never jumps. The step and the change of step are relative to
// the body's distance from its parent.
TEST_F(Ephemerides, NoBodyJumpsAtTheHandOvers) {
  const char* names[] = {"Mercury", "Venus", "Earth", "Moon", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
  const double years[] = {970.0, 985.0, 1000.0, 1960.0, 2027.0, 3000.0, 3015.0, 3030.0};
  double largestStep = 0;
  for (const char* name : names) {
    SpaceObject* o = body(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->orbitSeries, OrbitSeries::None) << name;
    for (const double y : years) {
      const int64_t t0 = msOfYear(y);
      Vector3d p[4];
      for (int k = 0; k < 4; ++k) p[k] = o->calculatePositionDouble(t0 + (k - 2) * kMinute + kMinute / 2);
      const double r = glm::length(p[1]);
      for (int k = 1; k < 4; ++k) {
        const double step = glm::length(p[k] - p[k - 1]) / r;
        largestStep = std::max(largestStep, step);
        EXPECT_LT(step, 3e-4) << name << " " << y;  // the Moon moves 1.6e-4 of its distance a minute
      }
      // Change of the step: the motion's own curvature is below 3e-8; a
      // jump of a kilometre in the Moon would be 2.6e-6.
      EXPECT_LT(glm::length(p[3] - 2.0 * p[2] + p[1]) / r, 1e-7) << name << " " << y;
      EXPECT_LT(glm::length(p[2] - 2.0 * p[1] + p[0]) / r, 1e-7) << name << " " << y;
    }
  }
  std::printf("largest step a minute, relative to the distance: %.3g\n", largestStep);
  // And no body is lost anywhere on the calendar the clock allows.
  for (int y = 50; y <= 9999; y += 97) {
    for (const char* name : names) {
      const Vector3d p = body(name)->calculatePositionDouble(ms(DateTime(y, 6, 1)));
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << name << " " << y;
      EXPECT_GT(glm::length(p), 0.0) << name << " " << y;
    }
  }
}

// One source of truth: after positioning, the body's stored elements give back
// the place it is drawn at and its velocity, and the planning operations at
// another date find where the body will be drawn then.
TEST_F(Ephemerides, StoredElementsAreTheOsculatingOrbitOfTheDrawnPlace) {
  const DateTime date(2027, 1, 4, 21);
  const DateTime later = date.addDays(200.0);
  for (const char* name : {"Mercury", "Earth", "Moon", "Mars", "Jupiter", "Neptune"}) {
    SpaceObject* o = body(name);
    ASSERT_NE(o, nullptr);
    const int64_t t = ms(date);
    const Ephemeris::State s = Ephemeris::seriesState(o->orbitSeries, t);
    const Vector3d drawn(o->calculatePositionAndUpdate(date));
    const double r = glm::length(s.position);
    EXPECT_LT(glm::length(drawn - s.position) / r, 1e-7) << name;
    EXPECT_LT(glm::length(o->calculatePositionDouble(o->trueAnomaly) - s.position) / r, 1e-9) << name;
    EXPECT_LT(glm::length(Vector3d(o->calculateOrbitalSpeed()) - s.velocity) / glm::length(s.velocity), 1e-6)
        << name;
    EXPECT_NEAR(o->calculateTrueAnomaly(t), o->trueAnomaly, 1e-9) << name;
    // At another date: the longitude the planning formulas form from the
    // present elements is the one of the place drawn then.
    const Vector3d then = Ephemeris::seriesState(o->orbitSeries, ms(later)).position;
    const double lon = o->longAscendingNode + o->argPeriapsis + o->calculateTrueAnomaly(later);
    const Vector3d n(o->cosAscendingNode, 0, o->sinAscendingNode);
    const Vector3d m(-o->sinAscendingNode * o->cosInclination, o->sinInclination,
                     o->cosAscendingNode * o->cosInclination);
    const double u = lon - o->longAscendingNode;
    const Vector3d dir = std::cos(u) * n + std::sin(u) * m;
    const double off = std::acos(std::clamp(glm::dot(dir, glm::normalize(then)), -1.0, 1.0));
    EXPECT_LT(off, 0.02) << name;  // radians: the present plane against that date's
  }
}

// The point under the Sun, against values worked out by hand from the
// Sun's declination and the equation of time (the Astronomical Almanac's
// low-precision solar formulas, 0.01 degrees): at 12:00 UTC the Sun stands
// over longitude -15 x (equation of time in hours). The Earth's drawn
// surface puts that place of its map towards the Sun.
TEST_F(Ephemerides, SubsolarPointFromTheDeclinationAndTheEquationOfTime) {
  struct Case {
    DateTime date;
    double lat, lon;  // degrees
  };
  const Case cases[] = {
      {DateTime(2027, 3, 20, 12), -0.139, 1.884},    // equation of time -7.5 min, the equinox at 20:25
      {DateTime(2027, 6, 21, 0), 23.434, -179.583},  // the June solstice, over the Pacific
      {DateTime(2027, 11, 3, 6), -14.995, 85.888},   // equation of time +16.4 min, near its largest
      {DateTime(2027, 1, 4, 21), -22.671, -133.747}, // the Sun over the Pacific, Africa in the night
  };
  SpaceObject* earth = Universe::earth;
  ASSERT_NE(earth, nullptr);
  ASSERT_EQ(earth->rotationElements.model, RotationModel::Earth);
  for (const Case& c : cases) {
    const int64_t t = ms(c.date);
    const Vector3d sun = -earth->calculatePositionDouble(t);  // the Sun seen from the Earth
    double lat, lon;
    BodyRotation::subsolarPoint(t, sun, lat, lon);
    EXPECT_NEAR(lat, c.lat, 0.03) << c.date.toIsoString();
    EXPECT_NEAR(std::remainder(lon - c.lon, 360.0), 0.0, 0.05) << c.date.toIsoString();
    // The surface as drawn: that map point (the mesh's longitude 0 along -x,
    // 90 east along -z, north along +y) faces the Sun.
    Globals.timeMs = t;
    earth->updatePosition();
    earth->surfaceComponent->UpdateRotation();
    const double la = lat * std::numbers::pi / 180, lo = lon * std::numbers::pi / 180;
    const Vector3 mapPoint(-std::cos(la) * std::cos(lo), std::sin(la), -std::cos(la) * std::sin(lo));
    const Vector3 drawn = earth->node()->localRotation() * earth->surfaceObject->localRotation() * mapPoint;
    EXPECT_GT(glm::dot(Vector3d(drawn), glm::normalize(sun)), 0.99999) << c.date.toIsoString();
  }
}

}  // namespace
