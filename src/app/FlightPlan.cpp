#include "app/FlightPlan.h"
#include "app/Cli.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/Args.h"
#include "app/BodyLookup.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "app/SkyCommand.h"
#include "universe/DateTime.h"
#include "universe/Enums.h"
#include "universe/Globals.h"
#include "universe/SpaceObject.h"
#include "universe/Universe.h"
#include "universe/UniverseCamera.h"

namespace {
const char* const kCraftNames[] = {"STS",          "FalconHeavy",     "NuclearFerry",     "LewisIonRocket",
                                   "ProjectOrion", "ProjectDaedalus", "AntimatterRocket", "BussardRamjet"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

int craftType(const Args& args) {
  if (!args.has("craft")) return 0;
  const std::string wanted = lower(args.get("craft"));
  for (int i = 0; i < 8; ++i)
    if (lower(kCraftNames[i]) == wanted) return i;
  std::string all;
  for (const char* n : kCraftNames) all += std::string(all.empty() ? "" : ", ") + n;
  throw UsageError("--craft: no craft type \"" + args.get("craft") + "\" (types: " + all + ")", args.help());
}

bool plannable(const SpaceObject* b) {
  return b->objectType == spaceObjectType::PLANET || b->objectType == spaceObjectType::SATELLITE;
}
}  // namespace

void addPlanFlags(Args& a) {
  a.option("from", "BODY", "origin planet or moon")
      .option("to", "BODY", "destination planet or moon")
      .option("mission", "orbit|landing", "mission goal (default: landing where possible)")
      .option("craft", "TYPE", "spacecraft type: STS, FalconHeavy, NuclearFerry, LewisIonRocket, ProjectOrion, "
                               "ProjectDaedalus, AntimatterRocket, BussardRamjet (default STS)")
      .option("altitude", "M", "final orbit altitude, metres (clamped to the destination's range)")
      .option("inclination", "DEG", "launch inclination, degrees (same-body flights)")
      .option("deltav", "M/S", "cruise delta-v request (default: the craft's default)")
      .option("date", "ISO", "simulated date the plan is made at (default: now)");
}

PlannedRoute makePlan(const Args& args) {
  if (!args.has("from") || !args.has("to")) throw UsageError(args.command() + ": --from and --to are required",
                                                              args.help());
  const std::vector<SpaceObject*> bodies = allBodies();
  SpaceObject* origin = findBody(bodies, "--from", args.get("from"), args);
  SpaceObject* destination = findBody(bodies, "--to", args.get("to"), args);
  for (const auto& [flag, b] : {std::pair{"--from", origin}, std::pair{"--to", destination}})
    if (!plannable(b))
      throw UsageError(std::string(flag) + ": " + b->englishName() + " is not a planet or a moon", args.help());

  // The plan is made at --date, or now, as the help says.
  Globals.date = commandDate(args);
  Globals.localDate = Globals.date;
  Globals.timeMs = Globals.date.ticks / 10000;
  std::string mission = lower(args.get("mission", "landing"));
  if (mission != "orbit" && mission != "landing")
    throw UsageError("--mission: expected orbit or landing", args.help());
  const int type = craftType(args);
  double altitude = 0, inclination = 0, deltaV = 0;
  if (args.has("altitude")) {
    altitude = args.getDouble("altitude");
    if (!std::isfinite(altitude) || altitude < 0) throw UsageError("--altitude: expected metres", args.help());
  }
  if (args.has("inclination")) {
    inclination = args.getDouble("inclination");
    if (!std::isfinite(inclination) || std::abs(inclination) > 180)
      throw UsageError("--inclination: expected -180..180 degrees", args.help());
  }
  if (args.has("deltav")) {
    deltaV = args.getDouble("deltav");
    if (!std::isfinite(deltaV) || deltaV < 0) throw UsageError("--deltav: expected m/s", args.help());
  }

  static SpaceshipDesign design;
  Universe::spaceshipDesign = &design;
  using D = SpaceshipDesign;
  using S = SpaceshipDesignScreen;
  // A new design at the origin, as entering the design screen there makes.
  UniverseCamera::pin(origin, origin->radius * 4.0f);
  while (D::spaceshipType != type) design.changeSpacecraftType();
  design.init();
  const int flat = D::flatPlanetIndex(destination);
  const bool moon = destination->objectType == spaceObjectType::SATELLITE;
  if (moon && destination->solarSystemIndex() != 0)
    throw UsageError("--to: moons can be chosen only in the home system", args.help());
  if (origin->objectType == spaceObjectType::SATELLITE && destination->solarSystemIndex() == origin->solarSystemIndex() &&
      D::flatPlanetIndex(origin) != flat)
    throw UsageError("--to: from a moon, only its own planet and the planet's moons can be reached in its system",
                     args.help());
  if (destination->solarSystemIndex() != D::destinationSolarSystemIndex)
    design.changeDestinationStarSystem(destination->solarSystemIndex());
  D::destinationPlanetIndex = static_cast<int16_t>(flat);
  D::destinationSatelliteIndex = moon ? destination->satelliteIndex() : int16_t(-1);
  D::destinationPlanetName = D::getShortPlanetName(D::destinationSolarSystemIndex, flat);
  D::destinationSatelliteName =
      D::getSatelliteName(D::destinationSolarSystemIndex, flat, D::destinationSatelliteIndex);
  S::destinationPlanetName = D::destinationPlanetName;
  S::destinationSatelliteName = D::destinationSatelliteName;
  S::deltaV = S::defaultDeltaV;
  design.calculateTravelParameters();
  design.initOrbitAltitude();
  // The goal: a landing where the design allows one, else an orbit.
  const int wanted = mission == "landing" ? static_cast<int>(MissionType::Landing) : static_cast<int>(MissionType::Orbit);
  if (D::mission != wanted) design.changeMission();
  if (D::mission != wanted && wanted == static_cast<int>(MissionType::Landing) && args.has("mission"))
    throw UsageError("--mission landing: not possible for this craft or destination", args.help());
  if (args.has("altitude")) S::orbitAltitude = altitude;
  if (args.has("inclination")) S::orbitInclination = inclination;
  S::deltaV = args.has("deltav") ? deltaV : S::defaultDeltaV;
  design.calculateTravelParameters();
  UniverseCamera::unpin();
  return {origin, destination};
}

Spaceship* launchPlan(const Args& args, PlannedRoute* route) {
  const PlannedRoute planned = makePlan(args);
  if (route) *route = planned;
  SpaceshipList* fleet = Universe::spaceshipList;
  if (!fleet) {
    printError("the universe has no fleet");
    return nullptr;
  }
  fleet->launchSpaceship();
  Spaceship* craft = fleet->spaceship(fleet->nSpaceships - 1);
  if (!craft || !craft->spaceshipLaunched) {
    printError("the plan could not be launched");
    return nullptr;
  }
  return craft;
}
