// `cosmodrome positions --date ISO [--frame F] [--geocentric] [--json]`: where
// the per-frame positioning puts every body at a date, in metres in the
// universe frame (the J2000 ecliptic) or the ecliptic of date, before any
// re-centring on a camera target; with --geocentric also each Solar System
// body's J2000 right ascension and declination seen from the Earth's centre,
// to set beside an almanac.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyJson.h"
#include "app/Cli.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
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
    "positions --date YYYY-MM-DDThh:mm:ssZ [--frame j2000|ecliptic-of-date] [--geocentric] [--satellites] [--json]";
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
  double ra, dec, distance;  // degrees, degrees, metres
};

// Astrometric place: where the body was when the light now arriving left it.
Geocentric geocentric(const SpaceObject* so, const Vector3d& earth, DateTime date) {
  Vector3d rho = systemPosition(so, date) - earth;
  for (int i = 0; i < 3; ++i) {
    const double lightMs = glm::length(rho) / kSpeedOfLight * 1000.0;
    // Near the first date of the calendar the light left before it: the
    // earliest date stands in (a few minutes, far below what the orbits resolve then).
    rho = systemPosition(so, date.addTicksClamped(-std::llround(lightMs) * DateTime::TicksPerMillisecond)) - earth;
  }
  Geocentric g{};
  Utils::rightAscensionDeclination(Utils::equatorialJ2000(rho), g.ra, g.dec);
  g.distance = glm::length(rho);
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
            "the Earth's centre, corrected for light time");
  args.flag("satellites", "add the six built-in artificial satellites (ISS, Hubble, TESS, James Webb, Kepler, "
                         "Sputnik 1) where they fly at the date");
  args.flag("json", "print JSON instead of a table");
  args.parse(argv);
  const std::string frame = args.has("frame") ? args.get("frame") : std::string("j2000");
  if (frame != "j2000" && frame != "ecliptic-of-date")
    throw UsageError("positions: --frame \"" + frame + "\": expected j2000 or ecliptic-of-date");
  const bool ofDate = frame == "ecliptic-of-date";
  const bool withGeocentric = args.has("geocentric");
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
  // The answer is made whole before any of it is printed: a body that fails
  // halfway leaves no half table behind.
  std::string text;
  const auto say = [&text](const char* format, auto... values) {
    char line[512];
    const int n = std::snprintf(line, sizeof line, format, values...);
    if (n >= static_cast<int>(sizeof line)) {
      std::string longer(static_cast<size_t>(n) + 1, '\0');
      std::snprintf(longer.data(), longer.size(), format, values...);
      text.append(longer.data(), static_cast<size_t>(n));
    } else if (n > 0) {
      text.append(line, static_cast<size_t>(n));
    }
  };
  const double centuries = Utils::julianCenturies(date);
  const SpaceObject* earth = Universe::earth;
  const Vector3d earthAt = earth ? earthCentre(earth, date) : Vector3d(0.0);
  // The bodies a geocentric place is given for: the Solar System's, but the
  // Earth itself and the system's own node.
  auto geocentricOf = [&](const SpaceObject* so) -> std::optional<Geocentric> {
    if (!withGeocentric || !earth || so == earth || so->solarSystemIndex() != earth->solarSystemIndex() ||
        so->objectType == spaceObjectType::STAR_SYSTEM)
      return std::nullopt;
    return geocentric(so, earthAt, date);
  };
  nlohmann::json bodies = nlohmann::json::array();
  if (!json) {
    say("# %s, frame %s\n", date.toIsoString().c_str(), frame.c_str());
    if (withGeocentric)
      say("# geocentric: J2000 right ascension and declination (degrees) from the Earth's centre, light-time "
                  "corrected; distance in AU\n");
    say("%-4s %-4s %-4s %-4s %-24s %16s %16s %16s", "sys", "star", "plan", "moon", "name", "x_m", "y_m",
                "z_m");
    if (withGeocentric) say(" %10s %10s %12s", "ra_deg", "dec_deg", "dist_au");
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
      bodies.push_back(std::move(b));
    } else {
      say("%-4d %-4d %-4d %-4d %-24s %16.9g %16.9g %16.9g", so->solarSystemIndex(), so->starIndex(),
                  so->planetIndex(), so->satelliteIndex(), so->englishName().c_str(), p.x, p.y, p.z);
      if (g) say(" %10.5f %10.5f %12.8f", g->ra, g->dec, g->distance / kAU);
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
    text = out.dump(1) + "\n";
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}

const SubcommandRegistration reg("positions", kUsage, runPositions);

}  // namespace
