// `cosmodrome positions --date ISO [--frame F] [--geocentric] [--apparent] [--json]`:
// where the per-frame positioning puts every body at a date, in metres in the
// universe frame (the J2000 ecliptic) or the ecliptic of date, before any
// re-centring on a camera target; with --geocentric also each Solar System
// body's J2000 right ascension and declination seen from the Earth's centre
// and the Earth's subsolar point, with --apparent the places of date, to set
// beside an almanac.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <erfa.h>
#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyJson.h"
#include "app/Cli.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "universe/BodyRotation.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"
#include "universe/Ephemeris.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseScene.h"
#include "universe/Utils.h"

namespace {

constexpr const char* kUsage =
    "positions --date YYYY-MM-DDThh:mm:ssZ [--frame j2000|ecliptic-of-date] [--geocentric] [--apparent] "
    "[--satellites] [--json]";
constexpr double kSpeedOfLight = 299792458.0;
constexpr double kAU = 1.495978707e11;

// A body's position at any date in its system's frame (metres, double): its
// parents' positions plus its orbit offsets. Bodies without an orbit stay
// where the loader put them.
Vector3d systemPosition(const SpaceObject* so, DateTime date) {
  if (so->semimajorAxis <= 0.0 || !so->parentSpaceObject) return Vector3d(so->node()->localPosition());
  return systemPosition(so->parentSpaceObject, date) + so->calculatePositionDouble(date.ticks / 10000);
}

// The Earth's centre. In the years of the planetary series the Earth body is
// placed at its centre; on its Kepler orbit beyond them it moves as the
// Earth-Moon barycentre, so its moons' pull is taken back off by their masses
// (in the hand-over, by the Kepler orbit's share).
Vector3d earthCentre(const SpaceObject* earth, DateTime date) {
  const Vector3d centre = systemPosition(earth, date);
  const double keplerShare = 1.0 - Ephemeris::seriesWeight(date.ticks / 10000);
  if (keplerShare <= 0.0) return centre;
  Vector3d shift(0.0);
  double total = earth->mass;
  forEachBody([&](SpaceObject* so) {
    if (so->parentSpaceObject != earth || so->semimajorAxis <= 0.0) return;
    total += so->mass;
    shift += double(so->mass) * so->calculatePositionDouble(date.ticks / 10000);
  });
  return centre - keplerShare * shift / total;
}

struct Geocentric {
  double ra, dec, distance;       // degrees, degrees, metres: astrometric, J2000
  double apparentRa, apparentDec;  // degrees: apparent, true equator and equinox of date
};

// The Earth's centre (m) and heliocentric velocity (m/s) at a date, and the
// precession-nutation matrix of the date, as the apparent places need them.
struct Observer {
  Vector3d position, velocity, sun;
  const SpaceObject* sunObject;
  double npb[3][3];
};

Observer observerAt(const SpaceObject* earth, DateTime date) {
  Observer o{};
  o.position = earthCentre(earth, date);
  const int64_t half = 30 * DateTime::TicksPerSecond;
  const DateTime before = date.addTicksClamped(-half), after = date.addTicksClamped(half);
  o.velocity = (earthCentre(earth, after) - earthCentre(earth, before)) / ((after.ticks - before.ticks) * 1e-7);
  o.sunObject = earth->parentStar;
  o.sun = o.sunObject ? systemPosition(o.sunObject, date) : Vector3d(0.0);
  double tt1, tt2;
  Ephemeris::julianDateTT(date.ticks / 10000, tt1, tt2);
  eraPnm06a(tt1, tt2, o.npb);
  return o;
}

// Astrometric place: where the body was when the light now arriving left it.
// The apparent place adds the Sun's bending of that light, the aberration of
// the Earth's motion and the precession and nutation to the date.
Geocentric geocentric(const SpaceObject* so, const Observer& earth, DateTime date) {
  Vector3d rho = systemPosition(so, date) - earth.position;
  for (int i = 0; i < 3; ++i) {
    const double lightMs = glm::length(rho) / kSpeedOfLight * 1000.0;
    // Near the first date of the calendar the light left before it: the
    // earliest date stands in (a few minutes, far below what the orbits resolve then).
    rho = systemPosition(so, date.addTicksClamped(-std::llround(lightMs) * DateTime::TicksPerMillisecond)) - earth.position;
  }
  Geocentric g{};
  const Vector3d eq = Utils::equatorialJ2000(rho);
  Utils::rightAscensionDeclination(eq, g.ra, g.dec);
  g.distance = glm::length(rho);

  double p[3] = {eq.x / g.distance, eq.y / g.distance, eq.z / g.distance}, p1[3], p2[3], p3[3];
  const Vector3d fromSun = Utils::equatorialJ2000(earth.position - earth.sun);
  const double em = glm::length(fromSun);
  double e[3] = {fromSun.x / em, fromSun.y / em, fromSun.z / em};
  if (so == earth.sunObject)
    std::copy(p, p + 3, p1);  // the Sun's own light is not bent by it
  else
    eraLdsun(p, e, em / kAU, p1);
  const Vector3d ve = Utils::equatorialJ2000(earth.velocity) / kSpeedOfLight;
  double v[3] = {ve.x, ve.y, ve.z};
  eraAb(p1, v, em / kAU, std::sqrt(1.0 - glm::dot(ve, ve)), p2);
  double npb[3][3];
  std::copy(&earth.npb[0][0], &earth.npb[0][0] + 9, &npb[0][0]);
  eraRxp(npb, p2, p3);
  Utils::rightAscensionDeclination(Vector3d(p3[0], p3[1], p3[2]), g.apparentRa, g.apparentDec);
  return g;
}

int runPositions(const std::vector<std::string>& argv) {
  Args args("positions", kUsage);
  args.about("Prints where every body is at a date: metres in the universe frame, before the view is centred on a body.");
  args.option("date", "DATE", "UTC date and time, ISO 8601, years 0001 to 9999");
  args.option("frame", "FRAME",
              "j2000 (the universe frame, the J2000 ecliptic; the default) or ecliptic-of-date (precessed to the "
              "date's mean ecliptic and equinox); axes: x the equinox, y the ecliptic's north pole, z longitude 90");
  args.flag("geocentric",
            "add each Solar System body's J2000 right ascension and declination (degrees) and distance seen from "
            "the Earth's centre, corrected for light time, and the Earth's subsolar point (latitude, longitude)");
  args.flag("apparent",
            "with the geocentric places (implies --geocentric) also each one's apparent right ascension and "
            "declination of date (degrees): light time, the Sun's bending of the light, aberration, and the "
            "precession and nutation to the true equator and equinox of the date (IAU 2006/2000A), as an almanac "
            "gives them");
  args.flag("satellites", "add the six built-in artificial satellites (ISS, Hubble, TESS, James Webb, Kepler, "
                         "Sputnik 1) where they fly at the date");
  args.flag("json", "print JSON instead of a table");
  args.parse(argv);
  const std::string frame = args.has("frame") ? args.get("frame") : std::string("j2000");
  if (frame != "j2000" && frame != "ecliptic-of-date")
    throw UsageError("positions: --frame \"" + frame + "\": expected j2000 or ecliptic-of-date");
  const bool ofDate = frame == "ecliptic-of-date";
  const bool withApparent = args.has("apparent");
  const bool withGeocentric = args.has("geocentric") || withApparent;
  if (!args.has("date")) throw UsageError("positions: --date is required");
  const std::string dateText = args.get("date");
  const DateTime::ParseResult parsed = DateTime::parseIso(dateText);
  if (!parsed) throw UsageError("positions: --date \"" + dateText + "\": " + parsed.error);
  const DateTime date = *parsed.value;

  Engine::reset();
  std::string error;
  if (!loadUniverseScene(error)) {
    printError(error);
    return 1;
  }

  Globals.date = date;
  Globals.localDate = date;
  Globals.timeMs = date.ticks / 10000;
  // Load order has parents first, as the per-frame update needs.
  forEachBody([](SpaceObject* so) { so->updatePosition(); });

  const bool json = args.has("json");
  Answer answer;
  const auto say = [&answer](const char* format, auto... values) { answer.add(format, values...); };

  const double centuries = Utils::julianCenturies(date);
  const SpaceObject* earth = Universe::earth;
  const Observer observer = earth && withGeocentric ? observerAt(earth, date) : Observer{};
  // The bodies a geocentric place is given for: the Solar System's, but the
  // Earth itself and the system's own node.
  auto geocentricOf = [&](const SpaceObject* so) -> std::optional<Geocentric> {
    if (!withGeocentric || !earth || so == earth || so->solarSystemIndex() != earth->solarSystemIndex() ||
        so->objectType == spaceObjectType::STAR_SYSTEM)
      return std::nullopt;
    return geocentric(so, observer, date);
  };
  // The point of the Earth with the Sun overhead, on the surface as drawn.
  struct LatLon {
    double lat, lon;
  };
  std::optional<LatLon> subsolar;
  if (withGeocentric && earth && observer.sunObject) {
    LatLon p{};
    BodyRotation::subsolarPoint(date.ticks / 10000, observer.sun - observer.position, p.lat, p.lon);
    subsolar = p;
  }
  nlohmann::json bodies = nlohmann::json::array();
  if (!json) {
    say("# %s, frame %s\n", date.toIsoString().c_str(), frame.c_str());
    if (withGeocentric)
      say("# geocentric: J2000 right ascension and declination (degrees) from the Earth's centre, light-time "
                  "corrected; distance in AU\n");
    if (withApparent) say("# apparent: right ascension and declination of date (true equator and equinox), degrees\n");
    if (subsolar)
      say("# the Earth's subsolar point: latitude %.4f, longitude %.4f (degrees, east positive)\n", subsolar->lat,
          subsolar->lon);
    say("%-4s %-4s %-4s %-4s %-24s %16s %16s %16s", "sys", "star", "plan", "moon", "name", "x_m", "y_m",
                "z_m");
    if (withGeocentric) say(" %10s %10s %12s", "ra_deg", "dec_deg", "dist_au");
    if (withApparent) say(" %10s %10s", "app_ra", "app_dec");
    say("\n");
  }
  forEachBody([&](SpaceObject* so) {
    Vector3d p(so->node()->localPosition());
    if (ofDate) p = Utils::eclipticOfDate(p, centuries);
    const std::optional<Geocentric> g = geocentricOf(so);
    if (json) {
      nlohmann::json b = bodyIdentityJson(so);
      b["position"] = {p.x, p.y, p.z};
      // With --geocentric every body has the key, null where no place is given.
      if (g)
        b["geocentric"] = {{"ra_deg", g->ra}, {"dec_deg", g->dec}, {"distance_m", g->distance}};
      else if (withGeocentric)
        b["geocentric"] = nullptr;
      if (withApparent)
        b["apparent"] = g ? nlohmann::json{{"ra_deg", g->apparentRa}, {"dec_deg", g->apparentDec}} : nullptr;
      bodies.push_back(std::move(b));
    } else {
      say("%-4d %-4d %-4d %-4d %-24s %16.9g %16.9g %16.9g", so->solarSystemIndex(), so->starIndex(),
                  so->planetIndex(), so->satelliteIndex(), so->englishName().c_str(), p.x, p.y, p.z);
      if (g) say(" %10.5f %10.5f %12.8f", g->ra, g->dec, g->distance / kAU);
      if (g && withApparent) say(" %10.5f %10.5f", g->apparentRa, g->apparentDec);
      say("\n");
    }
  });
  nlohmann::json satellites = nlohmann::json::array();
  if (args.has("satellites") && Universe::spaceshipList) {
    SpaceshipList* fleet = Universe::spaceshipList;
    const int first = fleet->nSpaceships;
    fleet->launchArtificialSatellites();
    if (!json) say("# satellites (parent, position in the universe frame, altitude above the parent)\n");
    for (int i = first; i < fleet->nSpaceships; ++i) {
      Spaceship* s = fleet->spaceship(i);
      SpaceshipTrajectory& orbit = *s->transitTrajectory;
      const SpaceObject* parent = orbit.parentObject;
      const std::string name = s->spaceshipModelObject->name;
      const bool flying = date >= orbit.startDate && date < orbit.endDate;
      Vector3d p(0.0);
      if (flying) {
        orbit.update(date.ticks);
        p = Vector3d(parent->node()->localPosition()) + Vector3d(orbit.currentPosition);
        if (ofDate) p = Utils::eclipticOfDate(p, centuries);
      }
      const double altitude = orbit.getDistanceFromParent();
      if (json) {
        // Not in orbit at the date: the same keys, null.
        nlohmann::json j{{"name", name},
                         {"type", "SPACESHIP"},
                         {"parent", parent->englishName()},
                         {"flying", flying},
                         {"position", flying ? nlohmann::json{p.x, p.y, p.z} : nlohmann::json(nullptr)},
                         {"altitude_m", flying ? nlohmann::json(altitude) : nlohmann::json(nullptr)}};
        satellites.push_back(std::move(j));
      } else if (flying) {
        say("%-9s %-14s %-24s %16.9g %16.9g %16.9g  altitude %.6g m\n", "satellite", parent->englishName().c_str(),
                    name.c_str(), p.x, p.y, p.z, altitude);
      } else {
        say("%-9s %-14s %-24s not in orbit at this date (%s to %s)\n", "satellite",
                    parent->englishName().c_str(), name.c_str(), orbit.startDate.toIsoString().c_str(),
                    orbit.endDate.toIsoString().c_str());
      }
    }
  }
  if (json) {
    nlohmann::json out{{"date", date.toIsoString()}, {"frame", frame}, {"bodies", bodies}};
    if (args.has("satellites")) out["satellites"] = satellites;
    if (withGeocentric)
      out["subsolar"] = subsolar ? nlohmann::json{{"lat_deg", subsolar->lat}, {"lon_deg", subsolar->lon}}
                                 : nlohmann::json(nullptr);
    answer.add(out.dump(1) + "\n");
  }
  answer.print();
  return 0;
}

const SubcommandRegistration reg("positions", kUsage, runPositions);

}  // namespace
