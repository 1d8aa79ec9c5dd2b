#pragma once
// The mission plan of the command line, one path for every subcommand that
// plans (`plan`, `fly`, `render --follow-launch`): the same flags, the same
// checks and the same steps through the design, so that a flight flies
// exactly the plan `plan` prints for the same flags and date. The plan is
// made as the design screen makes it: a new design at the origin, then the
// destination, the craft and the goal chosen one step at a time, each step
// recalculated, then the request.
#include <string>

#include "universe/DateTime.h"

class Args;
class Spaceship;
class SpaceObject;
struct RenderOptions;
class UniverseViewDriver;

// Declares the plan's flags on `args`.
void addPlanFlags(Args& args);

// What the flags ask for, checked without the universe.
struct PlanRequest {
  std::string from, to;
  bool landing = false;
  int craft = 0;  // SpaceshipModelType
  bool altitudeSet = false, inclinationSet = false, deltaVSet = false;
  double altitude = 0, inclination = 0, deltaV = 0;
};
// Throws UsageError naming the flag.
PlanRequest readPlanRequest(const Args& args);

struct PlannedRoute {
  SpaceObject* origin = nullptr;
  SpaceObject* destination = nullptr;
  // The request as the design took it (before it kept the values in range).
  double requestedAltitude = 0, requestedDeltaV = 0;
};

// Needs the universe loaded. Moves the clock to --date (or now) and places
// the bodies there, checks the route, makes the plan and publishes it in
// SpaceshipDesignScreen. Throws UsageError for a bad flag or a route the
// design cannot express, std::runtime_error when the design did not reach
// the choices asked for.
PlannedRoute makePlan(const Args& args);

// makePlan, then the fleet launches the plan: the new craft, or nullptr
// after printing why there is none.
Spaceship* launchPlan(const Args& args, PlannedRoute* route = nullptr);

// render --follow-launch: in the loaded universe view, plans and launches the
// mission of `options.planFlags`, moves the clock to `options.at` seconds
// after lift-off and points the camera at the craft. Returns 0, or the exit
// status after printing why.
int followLaunch(const RenderOptions& options, UniverseViewDriver& driver);

// render --target NAME --satellites where NAME is a built-in satellite: the
// camera follows it. Returns 0, or 2 after printing the names it knows.
int followSatellite(const RenderOptions& options);

// The six dates of a launched plan, as `plan` prints them: a flight that ends
// in an endless orbit reaches its destination (and every later phase) when
// that orbit begins.
struct FlightDates {
  static constexpr int kCount = 6;
  static const char* const kNames[kCount];  // "liftOffDate", ..., "arrivalDate"
  DateTime dates[kCount];
};
FlightDates flightDates(const Spaceship& craft);
// One "  name  date" line per date, as `plan` prints them.
std::string flightDatesText(const FlightDates& d);
