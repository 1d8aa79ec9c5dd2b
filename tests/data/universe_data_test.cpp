// Checks of the authored universe: it loads through the program's own loader,
// holds every system and body the program and its texts refer to, and puts the
// planets where the sky actually has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Node.h"
#include "support/LoadedUniverse.h"
#include "universe/DateTime.h"
#include "universe/Globals.h"
#include "universe/Planet.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Star.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr double kAU = 1.495978707e11;
constexpr double kPi = 3.14159265358979323846;

class UniverseData : public LoadedUniverse {
 protected:
  // Position relative to the body's parent (heliocentric for planets) in the
  // universe frame (ecliptic: x to the equinox, y to the ecliptic pole, z to
  // longitude 90 degrees), metres.
  static Vector3d relativePosition(const std::string& name, DateTime date) {
    SpaceObject* o = body(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return Vector3d(0.0);
    return Vector3d(o->calculatePositionAndUpdate(date));
  }

  static double longitude(const Vector3d& p) {
    double l = std::atan2(p.z, p.x) * 180.0 / kPi;
    return l < 0 ? l + 360.0 : l;
  }

  // Smallest angle between two directions given in degrees.
  static double angleDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

  // Angle between two vectors, degrees.
  static double angleBetween(const Vector3d& a, const Vector3d& b) {
    const double c = glm::dot(a, b) / (glm::length(a) * glm::length(b));
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / kPi;
  }

  // ICRF (equatorial J2000) vector to the universe frame: the J2000 ecliptic
  // with its pole along y and longitude 90 degrees along z.
  static Vector3d fromIcrf(double x, double y, double z) {
    const double eps = 23.4392911 * kPi / 180.0;
    return Vector3d(x, -y * std::sin(eps) + z * std::cos(eps), y * std::cos(eps) + z * std::sin(eps));
  }

  // The date of a Julian day (the time scales' minute apart is left aside).
  static DateTime dateOfJulianDay(double jd) {
    return DateTime(static_cast<int64_t>(std::llround((jd - 1721425.5) * 86400.0)) * 10000000);
  }

};

TEST_F(UniverseData, HasEverySystemInOrderWithTheSunAndEarthWhereTheProgramLooks) {
  const std::vector<std::string> systems = {
      "Solar System",      "Alpha Centauri", "Proxima Centauri", "Sirius",          "Tau Ceti",
      "YZ Ceti",           "Gamma Cephei",   "Upsilon Andromedae", "61 Virginis",   "Luyten's Star",
      "55 Cancri",         "Fomalhaut",      "Wolf 1061",        "Groombridge 34",  "Kapteyn's Star",
      "47 Ursae Majoris",  "82 Eridani",     "Epsilon Eridani",  "Pollux",          "54 Piscium",
      "TRAPPIST-1"};
  ASSERT_EQ(Universe::nSolarSystems, static_cast<int16_t>(systems.size()));
  for (size_t i = 0; i < systems.size(); ++i) EXPECT_EQ(Universe::solarSystems[i].name, systems[i]);

  ASSERT_NE(Universe::sun, nullptr);
  ASSERT_NE(Universe::earth, nullptr);
  EXPECT_EQ(Universe::sun->node()->name, "Sun");
  EXPECT_EQ(Universe::earth->node()->name, "Earth");
}

TEST_F(UniverseData, HasTheNamedBodiesUnderTheRightParents) {
  const std::map<std::string, std::vector<std::string>> children = {
      {"Sun", {"Mercury", "Venus", "Earth", "Mars", "Ceres", "Jupiter", "Saturn", "Uranus", "Neptune",
               "Pluto", "Haumea", "Makemake", "Eris"}},
      {"Earth", {"Moon"}},
      {"Mars", {"Phobos", "Deimos"}},
      {"Jupiter", {"Io", "Europa", "Ganymede", "Callisto"}},
      {"Saturn", {"Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan", "Iapetus"}},
      {"Uranus", {"Miranda", "Ariel", "Umbriel", "Titania", "Oberon"}},
      {"Neptune", {"Triton"}},
      {"Pluto", {"Charon"}},
      {"Alpha Centauri", {"Alpha Centauri A", "Alpha Centauri B"}},
      {"Sirius", {"Sirius A", "Sirius B"}},
      {"Gamma Cephei", {"Gamma Cephei A", "Gamma Cephei B"}},
      {"Groombridge 34", {"Groombridge 34 A", "Groombridge 34 B"}},
      {"Gamma Cephei A", {"Gamma Cephei Ab"}},
      {"TRAPPIST-1", {"TRAPPIST-1 b", "TRAPPIST-1 c", "TRAPPIST-1 d", "TRAPPIST-1 e", "TRAPPIST-1 f",
                      "TRAPPIST-1 g", "TRAPPIST-1 h"}},
  };
  for (const auto& [parent, kids] : children) {
    for (const auto& kid : kids) {
      SpaceObject* o = body(kid);
      ASSERT_NE(o, nullptr) << kid;
      ASSERT_NE(o->parentSpaceObject, nullptr) << kid;
      EXPECT_EQ(o->parentSpaceObject->node()->name, parent) << kid;
    }
  }
  // Planet numbering of the Sun's family: Earth is planet 2.
  const Star& sun = Universe::solarSystems[0].stars[0];
  ASSERT_EQ(sun.nplanets, 13);
  EXPECT_EQ(sun.planets[2].planetObjectComponent->node()->name, "Earth");
}

TEST_F(UniverseData, EveryBodyHasItsLabelLinkAndUsablePhysicalValues) {
  int bodies = 0;
  forEachBody([&](SpaceObject* o) {
    ++bodies;
    const std::string name = o->node()->name;
    EXPECT_FALSE(o->infoUrl.empty()) << name;
    if (o->objectType == spaceObjectType::STAR_SYSTEM) return;
    EXPECT_GT(o->radius, 0.0f) << name;
    EXPECT_GT(o->mass, 0.0f) << name;
    EXPECT_GT(o->surfaceTemperature, 0.0f) << name;
    EXPECT_GE(o->rotationPeriod, 0.0) << name;
    ASSERT_NE(o->label, nullptr) << name;
    if (o->objectType != spaceObjectType::STAR) {
      // The brightness formula takes the square root and logarithm of the albedo.
      EXPECT_GT(o->albedo, 0.0f) << name;
      EXPECT_TRUE(std::isfinite(o->absoluteMagnitude)) << name;
      EXPECT_GT(o->semimajorAxis, 0.0) << name;
      EXPECT_GT(o->translationPeriod, 0.0) << name;
    }
  });
  EXPECT_GT(bodies, 80);
}

// Kepler's third law with the parent's mass: the authored periods and axes agree.
TEST_F(UniverseData, SolarSystemPeriodsMatchTheirSemimajorAxes) {
  const double gm = 1.32712440018e20;
  for (const Planet& p : Universe::solarSystems[0].stars[0].planets) {
    const SpaceObject* o = p.planetObjectComponent;
    const double a = o->semimajorAxis;
    const double kepler = 2 * kPi * std::sqrt(a * a * a / gm) / 86400.0;
    EXPECT_NEAR(o->translationPeriod / kepler, 1.0, 0.01) << o->node()->name;
  }
}

TEST_F(UniverseData, EarthSunDistanceFollowsTheSeasons) {
  struct Case {
    DateTime date;
    double minAU, maxAU;
  };
  const Case cases[] = {
      {DateTime(2026, 12, 23), 0.983, 0.985},  // three days before perihelion
      {DateTime(2027, 1, 3), 0.983, 0.9835},   // perihelion
      {DateTime(2026, 7, 6), 1.0165, 1.0170},  // aphelion
      {DateTime(2026, 3, 20), 0.994, 0.998},
  };
  for (const Case& c : cases) {
    const Vector3d p = relativePosition("Earth", c.date);
    const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) / kAU;
    EXPECT_GE(r, c.minAU) << c.date.ticks;
    EXPECT_LE(r, c.maxAU) << c.date.ticks;
  }
}

// Heliocentric ecliptic longitudes from the JPL approximate ephemeris
// (computed independently for these dates).
TEST_F(UniverseData, PlanetsAreWhereTheEphemerisHasThem) {
  struct Case {
    const char* planet;
    DateTime date;
    double longitude;
  };
  const Case cases[] = {
      {"Earth", DateTime(2026, 12, 23), 91.0},
      {"Earth", DateTime(2026, 3, 20, 12), 179.5},
      {"Mars", DateTime(2026, 12, 23), 124.45},
      {"Jupiter", DateTime(2026, 12, 23), 137.74},
      {"Saturn", DateTime(2026, 12, 23), 13.72},
  };
  for (const Case& c : cases) {
    const double l = longitude(relativePosition(c.planet, c.date));
    EXPECT_LT(angleDiff(l, c.longitude), 0.5) << c.planet << " at " << l;
  }
}

// Both stars of a binary circle the system's centre of mass on opposite sides,
// and their separation keeps Kepler's third law for the pair.
TEST_F(UniverseData, BinaryStarsOrbitTheirCentreOfMass) {
  const char* systems[] = {"Alpha Centauri", "Sirius", "Gamma Cephei", "Groombridge 34"};
  for (const char* name : systems) {
    const SolarSystem* sys = nullptr;
    for (const SolarSystem& s : Universe::solarSystems)
      if (s.name == name) sys = &s;
    ASSERT_NE(sys, nullptr) << name;
    ASSERT_EQ(sys->nstars, 2) << name;
    SpaceObject* a = sys->stars[0].starComponent;
    SpaceObject* b = sys->stars[1].starComponent;
    EXPECT_DOUBLE_EQ(a->translationPeriod, b->translationPeriod) << name;
    const DateTime date(2026, 12, 23);
    const Vector3d pa(a->calculatePositionAndUpdate(date)), pb(b->calculatePositionAndUpdate(date));
    const Vector3d centre = (pa * double(a->mass) + pb * double(b->mass)) / double(a->mass + b->mass);
    EXPECT_LT(glm::length(centre), 1e-4 * glm::length(pb - pa)) << name;
    const double rel = a->semimajorAxis + b->semimajorAxis;
    const double gm = 6.6743e-11 * (double(a->mass) + double(b->mass));
    const double kepler = 2 * kPi * std::sqrt(rel * rel * rel / gm) / 86400.0;
    EXPECT_NEAR(a->translationPeriod / kepler, 1.0, 0.05) << name;
  }
}

TEST_F(UniverseData, MoonOrbitsAboutFiveDegreesFromTheEcliptic) {
  SpaceObject* moon = body("Moon");
  ASSERT_NE(moon, nullptr);
  EXPECT_NEAR(moon->inclination * 180.0 / kPi, 5.145, 0.01);
  // Sample the orbit: the largest ecliptic latitude is the inclination.
  double maxLat = 0;
  for (int k = 0; k < 360; ++k) {
    const Vector3d p = moon->calculatePositionDouble(k * kPi / 180.0);
    maxLat = std::max(maxLat, std::asin(p.y / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z)) * 180.0 / kPi);
  }
  EXPECT_NEAR(maxLat, 5.145, 0.05);
}

// Moons circle in their planet's equator (the plane its rings are drawn in,
// the planet turned to its IAU pole), tilted only by their own small
// inclination to their Laplace plane; the Moon, Triton and Iapetus, whose
// planes lie far from the equator, are left out.
TEST_F(UniverseData, RegularMoonsOrbitInTheirPlanetsEquator) {
  auto up = [](double tilt, double node) {
    return Vector3d(std::sin(tilt) * std::sin(node), std::cos(tilt), -std::sin(tilt) * std::cos(node));
  };
  int moons = 0;
  forEachBody([&](SpaceObject* o) {
    if (o->objectType != spaceObjectType::SATELLITE) return;
    const std::string name = o->node()->name;
    if (name == "Moon" || name == "Triton" || name == "Iapetus") return;
    ++moons;
    const SpaceObject* planet = o->parentSpaceObject;
    const Vector3d orbitPole = up(o->inclination, o->longAscendingNode);
    BodyRotation::Axes axes;
    ASSERT_TRUE(planet->surfaceAxes(Globals.timeMs, axes)) << planet->node()->name;
    // The spin axis: Uranus turns backwards about its IAU (north) pole, and
    // its moons go round with its spin.
    const double spin = planet->rotationElements.primeMeridianRate < 0.0 ? -1.0 : 1.0;
    const Vector3d equatorPole = spin * Utils::universeFromEquatorialJ2000(axes[2]);
    const double angle = std::acos(std::clamp(glm::dot(orbitPole, equatorPole), -1.0, 1.0)) * 180.0 / kPi;
    EXPECT_LT(angle, 5.0) << name;
  });
  EXPECT_EQ(moons, 18);
}

// The Galilean moons' angles from one another, against the mean longitudes of
// Meeus' theory of the satellites (Astronomical Algorithms, ch. 44) for
// 2026-12-23: the phases survive the shift from their epochs to year 1.
TEST_F(UniverseData, GalileanMoonsKeepTheirMutualPhases) {
  SpaceObject* jupiter = body("Jupiter");
  ASSERT_NE(jupiter, nullptr);
  const double tilt = jupiter->axialTilt, node = jupiter->longAscendingNode;
  const Vector3d n(std::cos(node), 0, std::sin(node));
  const Vector3d m(-std::sin(node) * std::cos(tilt), std::sin(tilt), std::cos(node) * std::cos(tilt));
  const DateTime date(2026, 12, 23);
  auto phase = [&](const char* moon) {
    const Vector3d p = relativePosition(moon, date);  // relative to Jupiter
    return std::atan2(glm::dot(p, m), glm::dot(p, n)) * 180.0 / kPi;
  };
  const double io = phase("Io");
  EXPECT_LT(angleDiff(io - phase("Europa"), 45.9), 8.0);
  EXPECT_LT(angleDiff(io - phase("Ganymede"), 158.8), 8.0);
  EXPECT_LT(angleDiff(io - phase("Callisto"), 205.0), 8.0);
}

// JPL Horizons (DE441) heliocentric positions, ICRF, AU, at 0h TDB of the Julian
// day: the "heliostate" tables of the Astronomy Engine repository
// (github.com/cosinekitty/astronomy, generate/heliostate/*.txt), produced by
// Horizons on 2021-11-14. The program's planets follow the planetary theory of
// ERFA's eraPlan94 at these dates: a few arc seconds for the inner planets, up
// to a quarter of a minute of arc for the giants (Saturn 74" in 2094). The
// Kepler elements they had before were off by up to 0.16 degrees here.
TEST_F(UniverseData, PlanetsAgreeWithTheJplEphemeris) {
  struct Case {
    const char* planet;
    double jd, x, y, z;
    double degrees;
  };
  const Case cases[] = {
      {"Mercury", 2440587.5, 2.564963170957203E-01, 1.795740848117075E-01, 6.928820317155160E-02, 0.005},
      {"Mercury", 2440739.5, 1.906094196647113E-01, -3.430612570390758E-01, -2.030183163029574E-01, 0.005},
      {"Mercury", 2440955.5, -2.323767808067101E-01, 2.002293747502822E-01, 1.310651216539605E-01, 0.005},
      {"Venus", 2440595.5, 1.241415424802110E-01, -6.507961151690448E-01, -3.005793508726010E-01, 0.005},
      {"Venus", 2440739.5, -6.237571309111454E-01, 3.090822578113690E-01, 1.785126618919869E-01, 0.005},
      {"Venus", 2441083.5, 6.863200831017533E-01, -2.010300547077587E-01, -1.338748835699313E-01, 0.005},
      {"Mars", 2440587.5, 1.326104799544920E+00, 4.641143606634046E-01, 1.769212346128899E-01, 0.01},
      {"Mars", 2440827.5, -1.306581494319013E+00, 9.181967326757242E-01, 4.565542633553251E-01, 0.01},
      {"Mars", 2441115.5, 2.904985811033595E-01, -1.271808290611916E+00, -5.911921718370708E-01, 0.01},
      {"Jupiter", 2415020.5, -3.016039428434643E+00, -4.126277988552982E+00, -1.695438766522865E+00, 0.01},
      {"Jupiter", 2416320.5, 4.812855144052908E+00, -1.127453561893139E+00, -6.008265694568373E-01, 0.01},
      {"Jupiter", 2444820.5, -5.250292695162984E+00, -1.397568836330610E+00, -4.710951353493820E-01, 0.01},
      {"Jupiter", 2487370.5, -3.815923332296917E+00, 3.377228260108699E+00, 1.540140542362256E+00, 0.01},
      {"Saturn", 2415020.5, -3.669668320686519E-01, -9.304564897896338E+00, -3.825207683476245E+00, 0.025},
      {"Saturn", 2417270.5, 8.958904300800521E+00, -3.394318051404214E+00, -1.785432413127179E+00, 0.025},
      {"Saturn", 2485970.5, -5.282887371861015E+00, 6.756014341503662E+00, 3.019556914310708E+00, 0.025},
      {"Saturn", 2487670.5, -9.494473108955933E+00, -9.816079269555896E-01, 4.131966147302418E-03, 0.025},
      {"Uranus", 2415020.5, -6.479256633742514E+00, -1.638728087979136E+01, -7.085394154170983E+00, 0.01},
      {"Uranus", 2416520.5, -7.472593457254930E-01, -1.763559760728122E+01, -7.713648949110076E+00, 0.01},
      {"Uranus", 2418670.5, 7.441317019557404E+00, -1.660295470002351E+01, -7.377495771552143E+00, 0.01},
      {"Neptune", 2415020.5, 1.514877102629975E+00, 2.762262891432413E+01, 1.126837971354903E+01, 0.005},
      {"Neptune", 2416520.5, -3.204535676456332E+00, 2.748892435495098E+01, 1.133115311920320E+01, 0.005},
      {"Neptune", 2418670.5, -9.823983148977241E+00, 2.610523223069467E+01, 1.092951751520217E+01, 0.005},
  };
  for (const Case& c : cases) {
    const Vector3d p = relativePosition(c.planet, dateOfJulianDay(c.jd));
    const double err = angleBetween(p, fromIcrf(c.x, c.y, c.z));
    EXPECT_LT(err, c.degrees) << c.planet << " at JD " << c.jd;
  }
}

// New and full moons from the U.S. Naval Observatory's table of the phases of
// the Moon (aa.usno.navy.mil, "Phases of the Moon", UT to the minute): at those
// instants the Moon's ecliptic longitude is the Sun's, or opposite it.
TEST_F(UniverseData, MoonPhasesFallOnThePublishedInstants) {
  struct Case {
    DateTime date;
    double elongation;  // 0 new moon, 180 full moon
  };
  const Case cases[] = {
      {DateTime(1950, 1, 18, 7, 59), 0},    {DateTime(1960, 5, 11, 5, 42), 180}, {DateTime(1970, 3, 7, 17, 42), 0},
      {DateTime(1980, 3, 1, 21, 0), 180},   {DateTime(1990, 1, 26, 19, 20), 0},  {DateTime(2000, 1, 21, 4, 40), 180},
      {DateTime(2010, 1, 15, 7, 11), 0},    {DateTime(2020, 12, 30, 3, 28), 180}, {DateTime(2030, 6, 1, 6, 21), 0},
      {DateTime(2040, 5, 26, 11, 47), 180}, {DateTime(2050, 5, 20, 20, 51), 0},
  };
  for (const Case& c : cases) {
    const Vector3d sun = -relativePosition("Earth", c.date);  // seen from the Earth
    const Vector3d moon = relativePosition("Moon", c.date);
    EXPECT_LT(angleDiff(longitude(moon) - longitude(sun), c.elongation), 1.0) << c.date.toIsoString();
  }
}

// The Moon against JPL Horizons (DE441) geocentric positions, ICRF, AU (the
// "barystate/GeoMoon" table of the same repository).
TEST_F(UniverseData, MoonAgreesWithTheJplEphemeris) {
  struct Case {
    double jd, x, y, z;
  };
  const Case cases[] = {
      {2440587.5, -2.569375247394804E-03, -4.213431302421834E-04, -2.967254243277378E-04},
      {2440611.5, -2.380953650657422E-03, 1.161362904727808E-03, 5.545275262328123E-04},
      {2440659.5, 7.524806278019232E-04, 2.207240620615834E-03, 1.221356227387274E-03},
      {2440747.5, -2.228198819091913E-03, 1.388196208500370E-03, 6.510831957762188E-04},
      {2440851.5, 2.597480349911776E-04, 2.290945243502344E-03, 1.236520717597338E-03},
      {2440939.5, -2.482210401858646E-03, 9.960047043217548E-04, 3.814204688514921E-04},
  };
  for (const Case& c : cases) {
    const Vector3d p = relativePosition("Moon", dateOfJulianDay(c.jd));
    const Vector3d ref = fromIcrf(c.x, c.y, c.z) * kAU;
    EXPECT_LT(angleBetween(p, ref), 0.5) << "JD " << c.jd;
    EXPECT_NEAR(glm::length(p) / glm::length(ref), 1.0, 0.005) << "JD " << c.jd;
  }
}

// 54 Piscium b (e = 0.63): where the frame puts it is where the planning
// operations compute it, all round its orbit.
TEST_F(UniverseData, EccentricExoplanetIsDrawnWhereItIsPlanned) {
  SpaceObject* planet = body("54 Piscium b");
  ASSERT_NE(planet, nullptr);
  ASSERT_GT(planet->eccentricity, 0.6);
  SpaceObject* star = planet->parentSpaceObject;
  star->node()->setLocalPosition(Vector3(0.0f));  // keep the float positions fine-grained
  const int64_t start = DateTime(2026, 12, 23).ticks;
  for (int k = 0; k < 12; ++k) {
    const DateTime date(start + static_cast<int64_t>(k * planet->translationPeriod / 12 * 864000000000.0));
    Globals.timeMs = date.ticks / 10000;
    planet->updatePosition();
    const Vector3d drawn(planet->node()->localPosition());
    const double nu = planet->trueAnomaly;
    const Vector3d planned(planet->calculatePositionAndUpdate(date));
    EXPECT_EQ(planet->trueAnomaly, nu) << k;
    EXPECT_LT(glm::length(drawn - planned), 1e-6 * planet->semimajorAxis) << k;
  }
}

}  // namespace

namespace {
std::string runProgram(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(COSMO_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}
}  // namespace

// `positions --geocentric` against JPL Horizons' astrometric right ascension
// and declination of Mars (ICRF, UT dates; the "horizons/Mars" table of the
// Astronomy Engine repository): what a user compares with an almanac.
TEST(PositionsCommandSky, GeocentricPlacesMatchTheJplEphemeris) {
  struct Case {
    const char* date;
    double ra, dec;
  };
  const Case cases[] = {{"1900-01-01T00:00:00Z", 286.68085, -23.49769},
                        {"1901-03-27T00:00:00Z", 148.36367, 16.49712},
                        {"1903-02-15T00:00:00Z", 197.38252, -4.00159},
                        {"1904-06-29T00:00:00Z", 90.26892, 24.09681}};
  for (const Case& c : cases) {
    const std::string out = runProgram(std::string("positions --geocentric --json --date ") + c.date);
    const auto j = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << out.substr(0, 300);
    bool found = false;
    for (const auto& b : j.at("bodies")) {
      if (b.at("name") != "Mars") continue;
      found = true;
      const auto& g = b.at("geocentric");
      const double dec = g.at("dec_deg").get<double>();
      const double dRa = std::remainder(g.at("ra_deg").get<double>() - c.ra, 360.0) * std::cos(dec * kPi / 180);
      EXPECT_LT(std::hypot(dRa, dec - c.dec), 0.05) << c.date;
    }
    EXPECT_TRUE(found) << c.date;
    // No geocentric place for the Earth itself or for other systems' bodies.
    for (const auto& b : j.at("bodies")) {
      if (b.at("name") == "Earth" || b.at("system") != 0) {
        EXPECT_TRUE(b.at("geocentric").is_null()) << b.at("name");
      }
    }
  }
}

// The ecliptic of date: the whole universe turned by the precession since
// J2000, so the Earth's heliocentric longitude grows by about 1.397 degrees a
// century and distances do not change.
TEST(PositionsCommandSky, EclipticOfDateIsTheUniverseTurnedByThePrecession) {
  const std::string args = " --json --date 2099-06-01T00:00:00Z";
  const auto a = nlohmann::json::parse(runProgram("positions --frame j2000" + args), nullptr, false);
  const auto b = nlohmann::json::parse(runProgram("positions --frame ecliptic-of-date" + args), nullptr, false);
  ASSERT_FALSE(a.is_discarded());
  ASSERT_FALSE(b.is_discarded());
  EXPECT_EQ(b.at("frame"), "ecliptic-of-date");
  auto earth = [](const nlohmann::json& j) {
    for (const auto& e : j.at("bodies"))
      if (e.at("name") == "Earth")
        return Vector3d(e.at("position")[0].get<double>(), e.at("position")[1].get<double>(),
                        e.at("position")[2].get<double>());
    return Vector3d(0.0);
  };
  const Vector3d p = earth(a), q = earth(b);
  const double lonA = std::atan2(p.z, p.x) * 180 / kPi, lonB = std::atan2(q.z, q.x) * 180 / kPi;
  EXPECT_NEAR(std::remainder(lonB - lonA, 360.0), 1.397 * 0.9942, 0.01);
  EXPECT_NEAR(glm::length(q) / glm::length(p), 1.0, 1e-9);
}

// `positions --apparent`: the Sun's apparent right ascension and declination
// of date against the Astronomical Almanac's low-precision solar formulas
// (0.01 degrees, 1950-2050), and the subsolar point the same dates give by
// hand from the equation of time and the declination.
TEST(PositionsCommandSky, ApparentSunAndSubsolarPointMatchTheAlmanac) {
  struct Case {
    const char* date;
    double ra, dec;        // apparent, of date
    double lat, lon;       // subsolar point
  };
  const Case cases[] = {{"2027-03-20T12:00:00Z", 359.6795, -0.1389, -0.139, 1.884},
                        {"2027-06-21T00:00:00Z", 89.3854, 23.4338, 23.434, -179.583},
                        {"2027-11-03T06:00:00Z", 218.1651, -14.9947, -14.995, 85.888}};
  for (const Case& c : cases) {
    const auto j = nlohmann::json::parse(runProgram(std::string("positions --apparent --json --date ") + c.date),
                                         nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << c.date;
    bool found = false;
    for (const auto& b : j.at("bodies")) {
      if (b.at("name") != "Sun") continue;
      found = true;
      const auto& a = b.at("apparent");
      EXPECT_NEAR(std::remainder(a.at("ra_deg").get<double>() - c.ra, 360.0), 0.0, 0.01) << c.date;
      EXPECT_NEAR(a.at("dec_deg").get<double>(), c.dec, 0.01) << c.date;
      // The astrometric J2000 place differs by the precession since 2000 (a third of a degree).
      EXPECT_GT(std::fabs(std::remainder(b.at("geocentric").at("ra_deg").get<double>() - c.ra, 360.0)), 0.1);
    }
    EXPECT_TRUE(found) << c.date;
    EXPECT_NEAR(j.at("subsolar").at("lat_deg").get<double>(), c.lat, 0.03) << c.date;
    EXPECT_NEAR(std::remainder(j.at("subsolar").at("lon_deg").get<double>() - c.lon, 360.0), 0.0, 0.05) << c.date;
  }
}

// `bodies --date --json`: the pole and prime meridian the surfaces are drawn
// with, against the IAU elements worked out for 2027-03-20 12:00 UTC (d = 9940
// days from J2000); the Earth's W from its sidereal angle agrees with the IAU's
// linear formula to a tenth of a degree, its pole moved by the precession.
TEST(BodiesCommandSky, PolesAndPrimeMeridiansOfTheDate) {
  const auto j = nlohmann::json::parse(runProgram("bodies --json --date 2027-03-20T12:00:00Z"), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  struct Case {
    const char* name;
    const char* rotation;
    double ra, dec, w, wTolerance;
  };
  const Case cases[] = {
      {"Sun", "IAU", 286.13, 63.87, 317.1234, 0.01},
      {"Mars", "IAU", 317.6526, 52.8699, 3.2146, 0.01},
      {"Jupiter", "IAU", 268.0548, 64.4960, 93.4870, 0.01},
      {"Saturn", "IAU", 40.5792, 83.5359, 10.9391, 0.01},
      {"Earth", "Earth", 359.82, 89.848, 267.5336, 0.15},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const auto& b : j.at("bodies")) {
      if (b.at("name") != c.name) continue;
      found = true;
      EXPECT_EQ(b.at("rotation"), c.rotation) << c.name;
      EXPECT_NEAR(b.at("pole").at("ra_deg").get<double>(), c.ra, 0.01) << c.name;
      EXPECT_NEAR(b.at("pole").at("dec_deg").get<double>(), c.dec, 0.01) << c.name;
      EXPECT_NEAR(std::remainder(b.at("primeMeridian_deg").get<double>() - c.w, 360.0), 0.0, c.wTolerance) << c.name;
    }
    EXPECT_TRUE(found) << c.name;
  }
  for (const auto& b : j.at("bodies")) {
    if (b.at("name") == "Moon") {
      EXPECT_EQ(b.at("rotation"), "locked");
    }
    if (b.at("type") == "STAR_SYSTEM") {
      EXPECT_TRUE(b.at("pole").is_null()) << b.at("name");
    }
  }
}
