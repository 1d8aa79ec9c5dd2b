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

std::string craftList() {
  std::string out;
  for (int t = 0; t < SpacecraftType::kSelectable; ++t) out += (t ? ", " : "") + std::string(SpacecraftType::name(t));
  return out;
}

// Why the design cannot fly from `from` to `to`, or empty when it can.
std::string unreachable(const SpaceObject* from, const SpaceObject* to) {
  const bool fromMoon = from->objectType == spaceObjectType::SATELLITE;
  const bool toMoon = to->objectType == spaceObjectType::SATELLITE;
  const int toPlanet = D::flatPlanetIndex(to);
  const std::string planetOfFrom = fromMoon && from->parentSpaceObject ? from->parentSpaceObject->englishName() : "";
  if (fromMoon && (to->solarSystemIndex() != from->solarSystemIndex() || toPlanet != D::flatPlanetIndex(from))) {
    return "from a moon the design reaches only its own planet and that planet's moons (" + from->englishName() +
           ": " + planetOfFrom + " and its moons)";
  }
  if (toMoon && D::getSatelliteName(to->solarSystemIndex(), toPlanet, -1).empty()) {
    const std::string planet = to->parentSpaceObject ? to->parentSpaceObject->englishName() : "its planet";
    return "the moons of " + planet +
           " cannot be chosen as destinations: moons are offered only around the Solar System's planets from the "
           "Earth outwards";
  }
  return {};
}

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
  args.option("from", "BODY", "planet or moon the mission starts from (English or displayed name)")
      .option("to", "BODY", "destination planet or moon; the origin itself for a launch to orbit")
      .option("mission", "orbit|landing", "mission goal (default: orbit)")
      .option("craft", "TYPE", "spacecraft type: " + craftList() + " (any case; default: STS)")
      .option("altitude", "M", "final orbit altitude above the destination, metres (kept inside its range)")
      .option("inclination", "DEG", "launch inclination, degrees (launch to orbit of the origin only)")
      .option("deltav", "M/S", "cruise delta-v request, m/s (kept inside the design's range; default: the craft's)")
      .option("date", "ISO", "design date, e.g. 2026-12-25T00:00:00Z (default: now)")
      .option("scene", "FILE", "universe scene file inside the data folder (default: universe/universe.json)")
      .flag("json", "print one JSON object");
  args.parse(argv);
  const auto usage = [&](const std::string& m) -> void { throw UsageError("plan: " + m, args.help()); };
  if (!args.has("from") || !args.has("to")) usage("--from and --to are required");

  bool landing = false;
  if (args.has("mission")) {
    const std::string m = args.get("mission");
    if (m == "landing") landing = true;
    else if (m != "orbit") usage("--mission: expected orbit or landing, got \"" + m + "\"");
  }
  SpaceshipModelType craft = SpaceshipModelType::STS;
  if (args.has("craft")) {
    const auto parsed = SpacecraftType::parse(args.get("craft"));
    if (!parsed) usage("--craft: no spacecraft type \"" + args.get("craft") + "\"; one of " + craftList());
    craft = *parsed;
  }
  const double altitude = args.getDouble("altitude", 0.0, 0.0, 1e15);
  const double inclination = args.getDouble("inclination", 0.0, -180.0, 180.0);
  const double deltaV = args.getDouble("deltav", 0.0, 0.0, 1e12);

  if (!loadSkyAt(args, commandDate(args))) return 1;
  // The launch window reads the bodies' anomalies of the last positioning.
  forEachBody([](SpaceObject* b) { b->calculatePositionAndUpdate(Globals.date); });

  const std::vector<SpaceObject*> bodies = allBodies();
  SpaceObject* from = findBody(bodies, "from", args.get("from"), args);
  SpaceObject* to = findBody(bodies, "to", args.get("to"), args);
  for (auto [flag, b] : {std::pair{"--from", from}, {"--to", to}}) {
    if (b->objectType != spaceObjectType::PLANET && b->objectType != spaceObjectType::SATELLITE) {
      std::string message = std::string(flag) + ": " + b->englishName() + " is a " +
                            (b->objectType == spaceObjectType::STAR ? "star" : "body") +
                            "; missions go from and to planets and moons";
      if (SolarSystem* system = Universe::getSolarSystem(b->solarSystemIndex())) {
        const int n = system->getTotalPlanets();
        for (int k = 0; k < n && k < 8; ++k) message += (k ? ", " : ", such as ") + system->getObject(k, -1)->englishName();
        if (n == 0) message += " (" + system->name + " has no planets)";
      }
      usage(message);
    }
  }
  if (D::flatPlanetIndex(from) < 0 || D::flatPlanetIndex(to) < 0) usage("a body outside the planet lists");
  if (const std::string why = unreachable(from, to); !why.empty()) usage(why);
  const bool sameBody = from == to;
  if (landing) {
    if (sameBody) usage("--mission landing: a launch to orbit of the origin itself does not land");
    if (craft == SpaceshipModelType::FalconHeavy) usage("--mission landing: the FalconHeavy carries no lander");
    if (to->irregular) usage("--mission landing: " + to->englishName() + " is irregular; only orbit missions");
  }
  if (args.has("altitude") && landing) usage("--altitude: a landing mission has no final orbit");
  if (args.has("inclination") && !sameBody) {
    usage("--inclination: only a launch to orbit of the origin itself takes an inclination; transfers launch into "
          "the plane the route needs");
  }

  // The choices, in the order a user makes them on the design screen; after
  // each the screen resets the request and recalculates.
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
  SpaceshipDesign design;
  Universe::spaceshipDesign = &design;
  const auto recalculate = [&design] {
    S::deltaV = S::defaultDeltaV;
    design.calculateTravelParameters();
  };
  UniverseCamera::pin(from, 1e7f);
  design.init();
  UniverseCamera::unpin();
  const int ss = to->solarSystemIndex();
  const int planet = D::flatPlanetIndex(to);
  const int moon = to->objectType == spaceObjectType::SATELLITE ? to->satelliteIndex() : -1;
  if (ss != D::destinationSolarSystemIndex) {
    design.changeDestinationStarSystem(ss);
    recalculate();
  }
  const int planets = Universe::solarSystems[static_cast<size_t>(ss)].getTotalPlanets();
  for (int i = 0; i <= planets && D::destinationPlanetIndex != planet; ++i) {
    design.changeDestinationPlanet();
    recalculate();
  }
  for (int i = 0; i <= to->parentSpaceObject->nChildren + 1 && D::destinationSatelliteIndex != moon; ++i) {
    design.changeDestinationSatellite();
    recalculate();
  }
  for (int i = 0; i < SpacecraftType::kSelectable && S::spaceshipModelType != static_cast<int32_t>(craft); ++i) {
    design.changeSpacecraftType();
    recalculate();
  }
  if (landing) {
    design.changeMission();
    design.calculateTravelParameters();
  }
  if (D::destinationSolarSystemIndex != ss || D::destinationPlanetIndex != planet ||
      D::destinationSatelliteIndex != moon || S::spaceshipModelType != static_cast<int32_t>(craft) ||
      (S::mission == static_cast<int32_t>(MissionType::Landing)) != landing) {
    printError("plan: the design did not reach the requested choices");
    Universe::spaceshipDesign = nullptr;
    return 1;
  }

  // The request, as the sliders and the delta-v control leave it.
  if (args.has("altitude")) S::orbitAltitude = altitude;
  if (args.has("inclination")) S::orbitInclination = inclination;
  S::deltaV = args.has("deltav") ? deltaV : S::defaultDeltaV;
  const double requestedAltitude = S::orbitAltitude, requestedDeltaV = S::deltaV;
  design.calculateTravelParameters();
  Universe::spaceshipDesign = nullptr;
  // A mission still under way at the calendar's last instant has its later
  // dates all on that instant: there is no such plan to show.
  if (S::arrivalDate >= DateTime::MaxValue())
    usage("the mission would arrive after the end of the date range (" + DateTime::MaxValue().toIsoString() + ")");

  if (args.has("json")) {
    nlohmann::json j;
    j["from"] = from->englishName();
    j["to"] = to->englishName();
    j["date"] = Globals.date.toIsoString();
    j["craft"] = SpacecraftType::name(S::spaceshipModelType);
    j["missionName"] = missionName(S::mission);
    j["request"] = {{"orbitAltitude", requestedAltitude},
                    {"orbitInclination", args.has("inclination") ? inclination : 0.0},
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
