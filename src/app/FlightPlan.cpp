#include "app/FlightPlan.h"
#include "app/Cli.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "app/Args.h"
#include "app/BodyLookup.h"
#include "app/Cli.h"
#include "app/SkyCommand.h"
#include "missions/SpacecraftType.h"
#include "missions/Spaceship.h"
#include "missions/SpaceshipDesign.h"
#include "missions/SpaceshipDesignScreen.h"
#include "missions/SpaceshipList.h"
#include "missions/SpaceshipTrajectory.h"
#include "universe/DateTime.h"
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

std::string craftList() {
  std::string out;
  for (int t = 0; t < SpacecraftType::kSelectable; ++t) out += (t ? ", " : "") + std::string(SpacecraftType::name(t));
  return out;
}

[[noreturn]] void usage(const Args& args, const std::string& message) {
  throw UsageError(message, args.help());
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

void checkPlannable(const Args& args, const char* flag, const SpaceObject* b) {
  if (b->objectType == spaceObjectType::PLANET || b->objectType == spaceObjectType::SATELLITE) return;
  std::string message = std::string(flag) + ": " + b->englishName() + " is a " +
                        (b->objectType == spaceObjectType::STAR ? "star" : "body") +
                        "; missions go from and to planets and moons";
  if (SolarSystem* system = Universe::getSolarSystem(b->solarSystemIndex())) {
    const int n = system->getTotalPlanets();
    for (int k = 0; k < n && k < 8; ++k) message += (k ? ", " : ", such as ") + system->getObject(k, -1)->englishName();
    if (n == 0) message += " (" + system->name + " has no planets)";
  }
  usage(args, message);
}
}  // namespace

void addPlanFlags(Args& a) {
  a.option("from", "BODY", "planet or moon the mission starts from (English or displayed name)")
      .option("to", "BODY", "destination planet or moon; the origin itself for a launch to orbit")
      .option("mission", "orbit|landing", "mission goal (default: orbit)")
      .option("craft", "TYPE", "spacecraft type: " + craftList() + " (any case; default: STS)")
      .option("altitude", "M", "final orbit altitude above the destination, metres (kept inside its range)")
      .option("inclination", "DEG", "launch inclination, degrees (launch to orbit of the origin only)")
      .option("deltav", "M/S", "cruise delta-v request, m/s (kept inside the design's range; default: the craft's)")
      .option("date", "ISO", "design date, e.g. 2026-12-25T00:00:00Z (default: now)");
}

PlanRequest readPlanRequest(const Args& args) {
  if (!args.has("from") || !args.has("to")) usage(args, "--from and --to are required");
  PlanRequest r;
  r.from = args.get("from");
  r.to = args.get("to");
  if (args.has("mission")) {
    const std::string m = args.get("mission");
    if (m == "landing") r.landing = true;
    else if (m != "orbit") usage(args, "--mission: expected orbit or landing, got \"" + m + "\"");
  }
  if (args.has("craft")) {
    const auto parsed = SpacecraftType::parse(args.get("craft"));
    if (!parsed) usage(args, "--craft: no spacecraft type \"" + args.get("craft") + "\"; one of " + craftList());
    r.craft = static_cast<int>(*parsed);
  }
  r.altitudeSet = args.has("altitude");
  r.inclinationSet = args.has("inclination");
  r.deltaVSet = args.has("deltav");
  r.altitude = args.getDouble("altitude", 0.0, 0.0, 1e15);
  r.inclination = args.getDouble("inclination", 0.0, -180.0, 180.0);
  r.deltaV = args.getDouble("deltav", 0.0, 0.0, 1e12);
  if (r.altitudeSet && r.landing) usage(args, "--altitude: a landing mission has no final orbit");
  return r;
}

PlannedRoute makePlan(const Args& args) {
  const PlanRequest q = readPlanRequest(args);
  // The plan is made at --date, or now, with the bodies where they stand
  // then: the launch window reads their anomalies of the last positioning.
  Globals.date = commandDate(args);
  Globals.localDate = Globals.date;
  Globals.timeMs = Globals.date.ticks / DateTime::TicksPerMillisecond;
  forEachBody([](SpaceObject* b) { b->calculatePositionAndUpdate(Globals.date); });

  const std::vector<SpaceObject*> bodies = allBodies();
  SpaceObject* from = findBody(bodies, "from", q.from, args);
  SpaceObject* to = findBody(bodies, "to", q.to, args);
  checkPlannable(args, "--from", from);
  checkPlannable(args, "--to", to);
  if (D::flatPlanetIndex(from) < 0 || D::flatPlanetIndex(to) < 0) usage(args, "a body outside the planet lists");
  if (const std::string why = unreachable(from, to); !why.empty()) usage(args, why);
  const bool sameBody = from == to;
  const auto craft = static_cast<SpaceshipModelType>(q.craft);
  if (q.landing) {
    if (sameBody) usage(args, "--mission landing: a launch to orbit of the origin itself does not land");
    if (craft == SpaceshipModelType::FalconHeavy) usage(args, "--mission landing: the FalconHeavy carries no lander");
    if (to->irregular) usage(args, "--mission landing: " + to->englishName() + " is irregular; only orbit missions");
  }
  if (q.inclinationSet && !sameBody) {
    usage(args, "--inclination: only a launch to orbit of the origin itself takes an inclination; transfers launch "
                "into the plane the route needs");
  }

  // The choices, in the order a user makes them on the design screen; after
  // each the screen resets the request and recalculates. The design lives
  // on (a launch reads it), and a design the program already shows is
  // handed back afterwards.
  static SpaceshipDesign design;
  SpaceshipDesign* shown = Universe::spaceshipDesign;
  SpaceshipDesign::reset();
  SpaceshipDesignScreen::reset();
  design = SpaceshipDesign();
  Universe::spaceshipDesign = &design;
  struct Restore {
    SpaceshipDesign* shown;
    ~Restore() { Universe::spaceshipDesign = shown; }
  } restore{shown};
  const auto recalculate = [] {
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
  for (int i = 0; i < SpacecraftType::kSelectable && S::spaceshipModelType != q.craft; ++i) {
    design.changeSpacecraftType();
    recalculate();
  }
  if (q.landing) {
    design.changeMission();
    design.calculateTravelParameters();
  }
  if (D::destinationSolarSystemIndex != ss || D::destinationPlanetIndex != planet ||
      D::destinationSatelliteIndex != moon || S::spaceshipModelType != q.craft ||
      (S::mission == static_cast<int32_t>(MissionType::Landing)) != q.landing)
    throw std::runtime_error("the design did not reach the requested choices");

  // The request, as the sliders and the delta-v control leave it.
  if (q.altitudeSet) S::orbitAltitude = q.altitude;
  if (q.inclinationSet) S::orbitInclination = q.inclination;
  S::deltaV = q.deltaVSet ? q.deltaV : S::defaultDeltaV;
  PlannedRoute route{from, to, S::orbitAltitude, S::deltaV};
  design.calculateTravelParameters();
  // A mission still under way at the calendar's last instant has its later
  // dates all on that instant: there is no such plan to fly or show.
  if (S::arrivalDate >= DateTime::MaxValue())
    usage(args, "the mission would arrive after the end of the date range (" + DateTime::MaxValue().toIsoString() +
                    ")");
  return route;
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

const char* const FlightDates::kNames[kCount] = {"liftOffDate", "launchDate",  "transitDate",
                                                 "captureDate", "landingDate", "arrivalDate"};

FlightDates flightDates(const Spaceship& craft) {
  DateTime orbitReached = DateTime::MaxValue();
  for (SpaceshipTrajectory* seg : craft.segments()) {
    if (seg && seg->endDate == DateTime::MaxValue() && seg->startDate != DateTime::MaxValue()) {
      orbitReached = seg->startDate;
      break;
    }
  }
  FlightDates d{{craft.liftOffDate, craft.launchDate, craft.transitDate, craft.captureDate, craft.landingDate,
                 craft.arrivalDate}};
  for (DateTime& t : d.dates)
    if (t >= DateTime::MaxValue()) t = orbitReached;
  return d;
}

std::string flightDatesText(const FlightDates& d) {
  std::string out;
  char line[160];
  for (int i = 0; i < FlightDates::kCount; ++i) {
    std::snprintf(line, sizeof line, "  %-28s %s\n", FlightDates::kNames[i], d.dates[i].toIsoString().c_str());
    out += line;
  }
  return out;
}
