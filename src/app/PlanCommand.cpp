// `cosmodrome plan --from BODY --to BODY [...]`: the mission plan the design
// screen would show, reached through the same choices a user makes there: a
// new design at the origin, the destination stepped to, the craft and the
// mission goal chosen, then the request (altitude, inclination, delta-v).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Args.h"
#include "app/BodyLookup.h"
#include "app/Cli.h"
#include "app/FlightPlan.h"
#include "app/SkyCommand.h"
#include "missions/SpacecraftType.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SolarSystem.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"
#include "universe/UniverseScene.h"

namespace {

using S = SpaceshipDesignScreen;
using D = SpaceshipDesign;

constexpr const char* kUsage =
    "plan --from BODY --to BODY [--mission orbit|landing] [--craft TYPE] [--altitude M] [--inclination DEG] "
    "[--deltav M/S] [--date ISO] [--json]";

const char* missionName(int32_t m) { return m == static_cast<int32_t>(MissionType::Landing) ? "Landing" : "Orbit"; }

void printText(const SpaceObject* from, const SpaceObject* to, const std::string& requestText) {
  std::printf("mission plan %s -> %s, designed at %s\n", from->englishName().c_str(), to->englishName().c_str(),
              Globals.date.toIsoString().c_str());
  std::printf("  %-28s %s\n", "originName", S::originName.c_str());
  std::printf("  %-28s %s\n", "destinationSolarSystemName", S::destinationSolarSystemName.c_str());
  std::printf("  %-28s %s\n", "destinationPlanetName", S::destinationPlanetName.c_str());
  std::printf("  %-28s %s\n", "destinationSatelliteName", S::destinationSatelliteName.c_str());
  std::printf("  %-28s %s (%s)\n", "spaceshipModelType", SpacecraftType::name(S::spaceshipModelType),
              SpacecraftType::get(S::spaceshipModelType) ? SpacecraftType::get(S::spaceshipModelType)->displayName : "");
  std::printf("  %-28s %s\n", "mission", missionName(S::mission));
  std::printf("  %-28s %.10g kg empty + %.10g kg payload, launcher %.10g + %.10g kg\n", "masses", S::emptyMass,
              S::payload, S::launcherPhase1Mass, S::launcherPhase2Mass);
  std::printf("  %-28s %.10g\n", "spacecraftSpecificImpulse", S::spacecraftSpecificImpulse);
  std::printf("request\n%s", requestText.c_str());
  std::printf("  %-28s %.10g .. %.10g m/s\n", "delta-v range", D::minSpaceshipDeltaV, D::maxSpaceshipDeltaV);
  std::printf("results\n");
  for (const S::Number& n : S::publishedNumbers()) {
    const std::string name = n.name;
    const char* unit = "";
    if (name.find("DeltaV") != std::string::npos || name == "deltaV" || name == "launchOrbitalSpeed") unit = " m/s";
    else if (name.find("Mass") != std::string::npos) unit = " kg";
    else if (name.find("Time") != std::string::npos) unit = " s";
    else if (name.find("Altitude") != std::string::npos) unit = " m";
    else if (name == "orbitInclination") unit = " deg";
    if (*unit == ' ' && unit[1] == 's' && unit[2] == '\0' && n.value >= 86400) {
      std::printf("  %-28s %.10g%s (%.4g days)\n", n.name, n.value, unit, n.value / 86400.0);
    } else {
      std::printf("  %-28s %.10g%s\n", n.name, n.value, unit);
    }
  }
  std::printf("dates\n");
  for (const S::Date& d : S::publishedDates()) std::printf("  %-28s %s\n", d.name, d.value.toIsoString().c_str());
  std::printf("  %-28s %.4f days\n", "launch wait", static_cast<double>(S::liftOffDate - Globals.date) / 864e9);
}

int runPlan(const std::vector<std::string>& argv) {
  Args args("plan", kUsage);
  args.about("Designs a mission as the mission design screen does, from the origin to the destination with the "
             "chosen craft and goal, and prints the plan: delta-v and burns of every phase, fuel masses, total "
             "mass, phase durations and dates (the launch waits for the next window between two planets or two "
             "moons), speed factors and the altitude range, each under its field's name.");
  addPlanFlags(args);
  args.option("scene", "FILE", "universe scene file inside the data folder (default: universe/universe.json)")
      .flag("json", "print one JSON object");
  args.parse(argv);
  // The flags are checked before the universe is loaded.
  const PlanRequest request = readPlanRequest(args);
  if (!loadSkyAt(args, commandDate(args))) return 1;
  const PlannedRoute route = makePlan(args);
  SpaceObject* from = route.origin;
  SpaceObject* to = route.destination;
  const double requestedAltitude = route.requestedAltitude, requestedDeltaV = route.requestedDeltaV;

  if (args.has("json")) {
    nlohmann::json j;
    j["from"] = from->englishName();
    j["to"] = to->englishName();
    j["date"] = Globals.date.toIsoString();
    j["craft"] = SpacecraftType::name(S::spaceshipModelType);
    j["missionName"] = missionName(S::mission);
    j["request"] = {{"orbitAltitude", requestedAltitude},
                    {"orbitInclination", request.inclinationSet ? request.inclination : 0.0},
                    {"deltaV", requestedDeltaV}};
    j["minSpaceshipDeltaV"] = D::minSpaceshipDeltaV;
    j["maxSpaceshipDeltaV"] = D::maxSpaceshipDeltaV;
    j["originName"] = S::originName;
    j["destinationSolarSystemName"] = S::destinationSolarSystemName;
    j["destinationPlanetName"] = S::destinationPlanetName;
    j["destinationSatelliteName"] = S::destinationSatelliteName;
    j["originSolarSystemIndex"] = S::originSolarSystemIndex;
    j["originPlanetIndex"] = S::originPlanetIndex;
    j["originSatelliteIndex"] = S::originSatelliteIndex;
    j["destinationSolarSystemIndex"] = S::destinationSolarSystemIndex;
    j["destinationPlanetIndex"] = S::destinationPlanetIndex;
    j["destinationSatelliteIndex"] = S::destinationSatelliteIndex;
    j["spaceshipModelType"] = S::spaceshipModelType;
    j["mission"] = S::mission;
    j["emptyMass"] = S::emptyMass;
    j["payload"] = S::payload;
    j["launcherPhase1Mass"] = S::launcherPhase1Mass;
    j["launcherPhase2Mass"] = S::launcherPhase2Mass;
    j["spacecraftSpecificImpulse"] = S::spacecraftSpecificImpulse;
    j["launcherSpecificImpulse"] = S::launcherSpecificImpulse;
    j["spacecraftPropulsionMethodName"] = S::spacecraftPropulsionMethodName;
    j["spacecraftPropulsionFuelName"] = S::spacecraftPropulsionFuelName;
    j["defaultDeltaV"] = S::defaultDeltaV;
    j["defaultFuelMass"] = S::defaultFuelMass;
    for (const S::Number& n : S::publishedNumbers()) j[n.name] = n.value;
    for (const S::Date& d : S::publishedDates()) j[d.name] = d.value.toIsoString();
    std::printf("%s\n", j.dump(2).c_str());
    return 0;
  }

  char line[256];
  std::string requestText;
  std::snprintf(line, sizeof line, "  %-28s requested %.10g m, planned %.10g m (range %.10g .. %.10g m)\n",
                "orbitAltitude", requestedAltitude, S::orbitAltitude, S::minOrbitAltitude, S::maxOrbitAltitude);
  requestText += line;
  std::snprintf(line, sizeof line, "  %-28s requested %.10g m/s, planned %.10g m/s\n", "deltaV", requestedDeltaV,
                S::deltaV);
  requestText += line;
  printText(from, to, requestText);
  return 0;
}

const SubcommandRegistration kPlan("plan", kUsage, runPlan);

}  // namespace
